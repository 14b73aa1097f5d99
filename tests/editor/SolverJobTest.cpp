// The background solver run: its output read as it comes, its end noticed, its first cut found,
// and a run that cannot start or dies says so. A small shell script stands in for the solver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "editor/SolverJob.h"

namespace {

using editor::SolverJob;
using editor::SolverVerdict;

// Tests the two halves of SolverJob: ParseLine, which gathers printed solver lines into a
// SolverVerdict one by one, and the run of a child process. The parsing tests feed lines by hand
// and start nothing. The process tests write a shell script, start it and poll until the verdict
// says it has finished. Figures not yet reported are negative, so a share of 0 is a real result.
TEST(SolverJob, ParsesProgressAndTheTableRow) {
    // The same verdict goes through all the lines, as in a run: the progress line sets 2 stars and
    // the table row later replaces them with 3.
    SolverVerdict v;
    SolverJob::ParseLine("level 1: random 1-cut: 8/20 win, 20 trials, 1.2 s, best none yet", v);
    EXPECT_FALSE(v.winnable);
    SolverJob::ParseLine("level 1: random 2-cut: 11/20 win, 40 trials, 2.1 s, best win with 2 cuts, 2 stars",
                         v);
    EXPECT_TRUE(v.winnable);
    EXPECT_EQ(v.stars, 2);
    EXPECT_LT(v.robust, 0) << "not reported before the table";
    SolverJob::ParseLine("level  slices  win%(1 cut)  win%(2 cuts)  win%(3 cuts)  solved  stars  robust%", v);
    // Percentages become shares, so 80 is stored as 0.8 and 40.0 as 0.4. winShare is indexed by
    // the number of cuts, so [1] is the one-cut column.
    SolverJob::ParseLine(
        "    1       3         40.0          55.0          60.0     yes      3      80     1     166  11.4",
        v);
    EXPECT_EQ(v.stars, 3);
    EXPECT_DOUBLE_EQ(v.robust, 0.8);
    EXPECT_DOUBLE_EQ(v.winShare[1], 0.4);
    EXPECT_DOUBLE_EQ(v.winShare[3], 0.6);
    SolverVerdict none;
    SolverJob::ParseLine(
        "    1       3          0.0           0.0           0.0      no      0       0     0      0  11.4",
        none);
    EXPECT_FALSE(none.winnable);
    EXPECT_DOUBLE_EQ(none.winShare[2], 0.0);
}

// The figures the solver prints while it runs, before its closing table.
TEST(SolverJob, ParsesTheFiguresAsTheyCome) {
    SolverVerdict v;
    SolverJob::ParseLine("level 15: the stored solution wins with 3 stars", v);
    EXPECT_TRUE(v.winnable);
    EXPECT_EQ(v.stars, 3);
    SolverJob::ParseLine("level 15: random 2-cut win share 12.5%", v);
    EXPECT_DOUBLE_EQ(v.winShare[2], 0.125);
    // Only the two-cut line has come so far, so the one-cut share must still be unset.
    EXPECT_LT(v.winShare[1], 0);
    SolverJob::ParseLine("level 15: robust share 64% of the best win (3 stars)", v);
    EXPECT_DOUBLE_EQ(v.robust, 0.64);
    EXPECT_FALSE(v.reported) << "only the table row closes the report";
    SolverVerdict none;
    SolverJob::ParseLine("level 15: the stored solution does not win", none);
    // Four cuts is more than the table has columns for, and a share of 50% alone must not make the
    // level winnable.
    SolverJob::ParseLine("level 15: random 4-cut win share 50.0%", none);
    EXPECT_FALSE(none.winnable);
    EXPECT_LT(none.robust, 0);
}

class FakeSolver : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("pf-fake-solver-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A solver stand-in: prints body's lines, after writing a solution to the --out folder.
    std::string Script(const std::string& body) {
        const std::string path = (dir / "solve.sh").string();
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before anything starts it.
        std::ofstream(path)
            << "#!/bin/sh\n"
               "while [ $# -gt 0 ]; do [ \"$1\" = --out ] && out=$2; shift; done\n"
               "mkdir -p \"$out\"\n"
               "printf '{\"level\": 1, \"events\": [{\"frame\": 1, \"type\": \"down\", \"x\": 10, "
               "\"y\": 20},\\n{\"frame\": 3, \"type\": \"up\", \"x\": 30, \"y\": 40}]}' > "
               "\"$out/level1.json\"\n"
            << body;
        // A newly written file is not executable, and the job starts the script by its path.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    static bool WaitEnd(SolverJob& job) {
        // At most 500 polls 10 ms apart, about 5 s. A run that hangs gives false and fails the
        // test instead of blocking it.
        for (int i = 0; i < 500 && !job.Verdict().finished; ++i) {
            job.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return job.Verdict().finished;
    }
    std::filesystem::path dir;
};

TEST_F(FakeSolver, AWinningRunEndsWithItsFirstCut) {
    SolverJob job;
    ASSERT_TRUE(job.Start(Script("echo 'level 1: search, 9 trials, 0.1 s, best win with 1 cuts, 3 stars'\n"
                                 "echo '    1  3  40.0  55.0  60.0  yes  3  80  1  166  1.0'\n"),
                          "{}", 1, 5, 1, 10));
    ASSERT_TRUE(WaitEnd(job));
    const SolverVerdict& v = job.Verdict();
    EXPECT_FALSE(v.failed) << v.message;
    EXPECT_TRUE(v.winnable);
    ASSERT_TRUE(v.hasFirstCut);
    // The cut comes from the solution file the script wrote, not from its output: down at (10,
    // 20), up at (30, 40). One coordinate of each end is checked.
    EXPECT_EQ(v.cutFrom.x, 10);
    EXPECT_EQ(v.cutTo.y, 40);
    EXPECT_TRUE(std::filesystem::exists(v.solutionFile));
}

TEST_F(FakeSolver, FailuresAreNotVerdicts) {
    SolverJob silent;
    // The script has written its solution file before it exits with 1; that file must not turn a
    // failed run into a win.
    ASSERT_TRUE(silent.Start(Script("exit 1\n"), "{}", 1, 5, 1, 10));
    ASSERT_TRUE(WaitEnd(silent));
    EXPECT_TRUE(silent.Verdict().failed);
    EXPECT_FALSE(silent.Verdict().winnable);

    SolverJob missing;
    // The result of Start is not checked here: the failure has to arrive through the verdict, with
    // its message.
    missing.Start((dir / "no-such-solver").string(), "{}", 1, 5, 1, 10);
    ASSERT_TRUE(WaitEnd(missing));
    EXPECT_TRUE(missing.Verdict().failed);
    EXPECT_EQ(missing.Verdict().message, "the solver could not be started");
}

// A newer edit stops the run at once: the process is gone, not left to finish.
TEST_F(FakeSolver, StopEndsALongRun) {
    SolverJob job;
    ASSERT_TRUE(job.Start(Script("sleep 30\n"), "{}", 1, 5, 1, 10));
    const auto t0 = std::chrono::steady_clock::now();
    job.Stop();
    // No Poll in between: Stop itself has to leave the job not running, and well within the
    // script's 30 s sleep.
    EXPECT_FALSE(job.Running());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

}  // namespace
