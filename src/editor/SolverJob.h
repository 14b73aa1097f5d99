// SolverJob: one background run of plankfall-solve on a snapshot of the level being edited. The
// level goes to a private temporary folder; the solver is started with an argument vector (no
// shell), in a process group of its own so that a newer edit can stop it and its trial workers at
// once. Poll() reads what it has printed without ever blocking the frame.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "base/Vec2.h"

namespace editor {

struct SolverVerdict {
    bool finished = false;  // the run has ended (the figures below are final)
    bool failed = false;    // it could not run or did not report (message says why)
    std::string message;
    bool reported = false;                  // the closing table row came
    bool winnable = false;                  // a win was found (so far)
    int stars = 0;                          // best stars found (so far)
    double robust = -1;                     // robust share of the best win, 0-1; -1 until reported
    double winShare[4] = {-1, -1, -1, -1};  // random 1/2/3-cut win shares, 0-1; -1 until reported
    // The best win's first cut in canvas px (1080 x 1920, y down); valid when hasFirstCut.
    bool hasFirstCut = false;
    Vec2d cutFrom, cutTo;
    std::string solutionFile;  // the best win as an input script, when finished and winnable
};

class SolverJob {
public:
    SolverJob() = default;
    SolverJob(const SolverJob&) = delete;
    SolverJob& operator=(const SolverJob&) = delete;
    ~SolverJob();  // stops a run still going and removes its folder

    // The solver next to the running program.
    static std::string DefaultSolver();
    // Starts solving levelFileText (a level file's text) with budgetSeconds of search, that many
    // trial workers and random samples per cut count. False (verdict.message says why) when it cannot start.
    // The level plays in level `slot`'s place, as it will in the game. A stored solution (its
    // text, or "") is replayed against the new search and the better one is the run's solution,
    // so an unchanged level never trades its solution for a worse one.
    bool Start(const std::string& solverPath, const std::string& levelFileText, int slot, int budgetSeconds,
               int jobs, int samples, const std::string& storedSolution = "");
    // Reads the output so far; true when the verdict changed.
    bool Poll();
    void Stop();
    bool Running() const { return pid > 0; }
    const SolverVerdict& Verdict() const { return verdict; }

    // Folds one line of the solver's output into v (exposed for tests).
    static void ParseLine(const std::string& line, SolverVerdict& v);
    // Reads the first stroke of a solution file into v.
    static bool ReadFirstCut(const std::string& file, SolverVerdict& v);

private:
    void Finish(int status);
    pid_t pid = -1;
    int slot = 1;
    int out = -1;
    std::string dir, pending;
    SolverVerdict verdict;
};

}  // namespace editor
