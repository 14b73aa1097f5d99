// plankfall-solve: finds winning cut sequences for the levels and measures how hard they are.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelSolver.h"
#include "base/Log.h"
#include "editor/PlayableLevel.h"

namespace {
// Reads the options into one SolverOptions, solves the chosen levels one after another, each in a
// forked child, and prints a table of the reports. A child sends its LevelReport back through a
// pipe, and the parent waits for it before starting the next level. With --robustness the table
// covers the stored solutions, otherwise the search. The exit status is 2 for bad usage, 0 when
// every level has a winning solution by the measure of that mode, and 1 otherwise.
const char* kHelp =
    "usage: plankfall-solve (--level N | --all) [options]\n"
    "Searches straight-cut sequences that win a level by simulating the game headless and reports the\n"
    "share of random sequences of 1, 2 and 3 cuts that win. Among the wins it keeps the most robust per\n"
    "star count: the share of shifted copies (the whole stroke moved over a 5 x 5 grid of +-12 canvas px,\n"
    "the stroke frames moved by -3, 0 and +3) that still win. The stored solution (<store>/levelN.json)\n"
    "is replaced only by a better one: more stars first, then more robust.\n"
    "  --level N       solve level N (1-30)\n"
    "  --level-file F  solve the level saved in file F (by the editor); its solution is levelN.json with\n"
    "                  N the level whose place it plays in (1, or --level N); nothing is stored unless\n"
    "                  --store or --out says where\n"
    "  --all           solve levels 1 to 30 and print the difficulty table\n"
    "  --budget SEC    search time per level (default 60)\n"
    "  --seed N        search seed (default 1); the game itself always runs with its default seed\n"
    "  --jobs N        trials run at once (default 4)\n"
    "  --samples N     random sequences per cut count for the difficulty figures (default 120)\n"
    "  --store DIR     the stored solutions (default the source tree's assets/solutions); '-': none\n"
    "  --out DIR       where a new solution goes when it does not replace the stored one\n"
    "  --force         replace the stored solution even when the new one is not better\n"
    "  --robustness    measure the stored solutions (robust share, random win shares); no search\n"
    "  --verbose       let the game's own log through (start-up, plugin lines of every trial)\n"
    "  --misses DIR    write the closest attempt of an unsolved level there (to look at it)\n"
    "  --quiet         no progress lines\n"
    "  --help          this text\n";

// Succeeds only if parsing reaches the end of the string, so "12x" is refused. strtoll clamps an
// overflowing number to the type's limits, which lie outside the ranges used here, so it fails the
// range check. On failure `out` is left as it was.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    SolverOptions base;
    base.storeDir = std::string(PF_SOURCE_DIR) + "/assets/solutions";
    bool all = false;
    bool storeGiven = false;
    int level = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Reads the argument after the current option and steps `i` past it, so the loop does not
        // take the number for an option. A missing or bad number ends the program with status 2,
        // so callers need not check anything.
        auto value = [&](long long lo, long long hi, long long& out) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], lo, hi, out)) {
                std::fprintf(stderr, "plankfall-solve: %s needs a number from %lld to %lld\n", a.c_str(), lo,
                             hi);
                std::exit(2);
            }
            ++i;
        };
        long long v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--level") {
            value(1, 30, v);
            level = int(v);
        } else if (a == "--level-file" && i + 1 < argc) {
            base.levelFile = argv[++i];
            // Gives the file a slot to play in; a --level that comes later on the command line
            // replaces it.
            level = editor::kLevelFileSlot;
        } else if (a == "--all") {
            all = true;
        } else if (a == "--budget") {
            value(1, 86400, v);
            base.budgetSeconds = double(v);
        } else if (a == "--seed") {
            value(0, 1LL << 62, v);
            base.seed = uint64_t(v);
        } else if (a == "--jobs") {
            value(1, 64, v);
            base.jobs = int(v);
        } else if (a == "--samples") {
            value(1, 100000, v);
            base.samples = int(v);
        } else if (a == "--store" && i + 1 < argc) {
            // Records that the user named a store, even with '-', so that the default directory is
            // dropped for a level file only when nothing was said.
            storeGiven = true;
            base.storeDir = argv[++i];
            if (base.storeDir == "-") base.storeDir.clear();
        } else if (a == "--out" && i + 1 < argc) {
            base.outDir = argv[++i];
            if (base.outDir == "-") base.outDir.clear();
        } else if (a == "--force") {
            base.force = true;
        } else if (a == "--robustness") {
            base.measureOnly = true;
        } else if (a == "--verbose") {
            base.verbose = true;
        } else if (a == "--misses" && i + 1 < argc) {
            base.missDir = argv[++i];
        } else if (a == "--quiet") {
            base.quiet = true;
        } else {
            // Also reached when --level-file, --store, --out or --misses is the last argument,
            // since their branches need a value after them.
            std::fprintf(stderr, "plankfall-solve: unknown argument %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (all && !base.levelFile.empty()) {
        std::fputs("plankfall-solve: --level-file and --all do not go together\n", stderr);
        return 2;
    }
    // A level file plays in a shipped level's slot: never touch that level's stored solution unasked.
    if (!base.levelFile.empty() && !storeGiven) base.storeDir.clear();
    // Level 0 means that neither --level nor --level-file was given, as both set it to at least 1
    // or to the file slot.
    if (!all && level == 0) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    // The trials' own log (start-up, plugin calls) would drown the progress lines.
    Log::SetQuiet(!base.verbose);
    std::vector<int> levels;
    // With --all the list is 1 to 30 even if --level was given too; otherwise it holds a single
    // level.
    for (int n = all ? 1 : level; n <= (all ? 30 : level); ++n) levels.push_back(n);

    std::vector<LevelReport> reports;
    for (int n : levels) {
        SolverOptions o = base;
        o.level = n;
        LevelReport rep;
        // Each level in a child of its own: the game's singletons belong to one scene per process.
        int fds[2];
        if (pipe(fds) != 0) return 1;
        // Unflushed output would be copied into the child by fork and printed twice.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            bool ok = LevelSolver(o).Solve(rep);
            // The report crosses as raw bytes, which works because both processes run the same
            // program image. LevelReport must therefore hold its data directly: a pointer, string
            // or vector in it would refer to the child's memory.
            ssize_t w = write(fds[1], &rep, sizeof rep);
            (void)w;
            std::fflush(nullptr);
            // _exit skips the exit handlers and static destructors inherited from the parent, and
            // does not flush stdio, hence the flush just before it.
            _exit(ok ? 0 : 1);
        }
        // The parent must give up its own write end, or a child that dies without writing would
        // leave the read below waiting forever instead of seeing end of file.
        close(fds[1]);
        // Blocks until the child has written, so levels never overlap. A failed fork skips the
        // read, and a short read counts as failure.
        bool ok = pid > 0 && read(fds[0], &rep, sizeof rep) == ssize_t(sizeof rep);
        close(fds[0]);
        int status = 1;
        // Waiting also reaps the child, so a run over many levels leaves no zombies.
        if (pid > 0) waitpid(pid, &status, 0);
        // A whole report is not enough: the child must also have exited normally with status 0.
        // One failing level ends the run before any table is printed.
        if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "plankfall-solve: level %d could not be started\n", n);
            return 1;
        }
        reports.push_back(rep);
    }
    if (base.measureOnly) {
        std::printf("\nlevel  slices  stars  robust%%  win%%(1 cut)  win%%(2 cuts)  win%%(3 cuts)\n");
        int robustEnough = 0;
        for (const LevelReport& r : reports) {
            // A level without a stored solution gets a short row and is left out of the robust
            // count, but still counts in the total printed below.
            if (!r.hadStored) {
                std::printf("%5d  %6d  no stored solution\n", r.level, r.sliceBudget);
                continue;
            }
            // winShare is indexed by the number of cuts and holds fractions, so 0.125 is shown as
            // 12.5.
            std::printf("%5d  %6d  %5d  %7.0f  %11.1f  %12.1f  %12.1f\n", r.level, r.sliceBudget,
                        r.storedStars, 100 * r.storedRobust, 100 * r.winShare[1], 100 * r.winShare[2],
                        100 * r.winShare[3]);
            robustEnough += r.storedStars > 0 && r.storedRobust >= 0.6;
        }
        std::printf("%d of %zu stored solutions win at least 60%% of their shifted copies\n", robustEnough,
                    reports.size());
        int winning = 0;
        // The exit status asks only whether each stored solution wins; one that wins but falls
        // short of the 60% mark does not make the run fail.
        for (const LevelReport& r : reports) winning += r.storedStars > 0;
        return winning == int(reports.size()) ? 0 : 1;
    }
    std::printf(
        "\nlevel  slices  win%%(1 cut)  win%%(2 cuts)  win%%(3 cuts)  solved  stars  robust%%  cuts  frames  "
        "seconds\n");
    int solved = 0;
    double seconds = 0;
    for (const LevelReport& r : reports) {
        // The details of the best attempt are shown only if it won; otherwise stars, cuts and
        // frames read 0.
        std::printf("%5d  %6d  %11.1f  %12.1f  %12.1f  %6s  %5d  %7.0f  %4d  %6d  %7.1f\n", r.level,
                    r.sliceBudget, 100 * r.winShare[1], 100 * r.winShare[2], 100 * r.winShare[3],
                    r.solved ? "yes" : "no", r.best.won ? r.best.stars : 0, 100 * r.robust,
                    r.best.won ? r.best.slicesSpent : 0, r.best.won ? r.best.winFrame : 0, r.seconds);
        solved += r.solved;
        seconds += r.seconds;
    }
    // The time is the sum of the seconds each level reported, not a clock reading around the whole
    // run.
    std::printf("solved %d of %zu levels in %.1f s\n", solved, reports.size(), seconds);
    return solved == int(reports.size()) ? 0 : 1;
}
