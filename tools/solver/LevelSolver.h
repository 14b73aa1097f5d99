// LevelSolver: for one level, builds the game once and runs every trial in a forked copy of it (so
// each starts from the same state a fresh `plankfall --level N` has after its first frame), several
// at a time. Measures how often random cut sequences win and searches for a winning one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "SolverTrial.h"

struct SolverOptions {
    int level = 1;
    double budgetSeconds = 60;
    uint64_t seed = 1;
    int jobs = 4;
    int samples = 120;  // random sequences per cut count for the difficulty figures
    std::string outDir;
    std::string missDir;  // where the closest attempt of an unsolved level goes (empty: nowhere)
    bool quiet = false;
};

struct LevelReport {
    int level = 0;
    int sliceBudget = 0;
    double winShare[4] = {0, 0, 0, 0};  // random sequences of 1, 2, 3 cuts that win (index = cuts)
    int samples[4] = {0, 0, 0, 0};
    bool solved = false;
    SolverResult best;
    double seconds = 0;
    int trials = 0;
};

class LevelSolver {
public:
    explicit LevelSolver(SolverOptions options) : options(std::move(options)) {}
    // Runs in the calling process: builds the game, forks the trials. False when the game cannot start.
    bool Solve(LevelReport& report);
    static std::string SolutionJson(int level, const SolverResult& r);

private:
    struct Job {
        int cuts = 0;  // random draw of that many cuts, or 0: the fixed strokes
        uint64_t seed = 0;
        std::vector<SolverStroke> strokes;
    };
    // Runs the jobs in forked children, at most options.jobs at once; results in job order.
    std::vector<SolverResult> RunBatch(SolverTrial& trial, const std::vector<Job>& jobs);
    static bool Better(const SolverResult& a, const SolverResult& b);
    std::vector<SolverStroke> Mutate(const SolverResult& base, uint64_t seed) const;

    SolverOptions options;
};
