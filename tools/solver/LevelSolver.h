// LevelSolver: for one level, builds the game once and runs every trial in a forked copy of it (so
// each starts from the same state a fresh `plankfall --level N` has after its first frame), several
// at a time. Measures how often random cut sequences win and searches for a winning one.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SolverTrial.h"

struct SolverOptions {
    int level = 1;
    double budgetSeconds = 60;
    uint64_t seed = 1;
    int jobs = 4;
    int samples = 120;         // random sequences per cut count for the difficulty figures
    std::string storeDir;      // the shipped solutions: replaced only by a better one (or with force)
    std::string outDir;        // where a result that does not replace the stored one goes (empty: nowhere)
    std::string missDir;       // where the closest attempt of an unsolved level goes (empty: nowhere)
    std::string levelFile;     // solve this level file (played in level's place) instead of level
    bool force = false;        // replace the stored solution even with a worse one
    bool measureOnly = false;  // replay the stored solution and measure it; no search, no writes
    bool quiet = false;
    bool verbose = false;  // let the game's own log through
};

// How a solution stands up to a hand: the share of shifted copies that still win.
struct Robustness {
    double share = 0;
    int copies = 0;
};

struct LevelReport {
    int level = 0;
    int sliceBudget = 0;
    double winShare[4] = {0, 0, 0, 0};  // random sequences of 1, 2, 3 cuts that win (index = cuts)
    int samples[4] = {0, 0, 0, 0};
    bool solved = false;
    SolverResult best;
    double robust = 0;                   // robust share of `best`
    int bestPerStars[4] = {0, 0, 0, 0};  // robust share (percent) of the most robust win per star count
    bool hadStored = false;              // a stored solution was found and replayed
    int storedStars = 0;                 // 0: the stored solution does not win (any more)
    double storedRobust = 0;
    bool storedClean = true;   // the stored solution wins with no failure signal first (see failedFirst)
    bool storedAcross = true;  // the stored solution's first stroke crosses the plank (see firstCutAcross)
    char decision[200] = {};   // which solution was kept, and why
    double seconds = 0;
    int trials = 0;
};

class LevelSolver {
public:
    explicit LevelSolver(SolverOptions options) : options(std::move(options)) {}
    // Runs in the calling process: builds the game, forks the trials. False when the game cannot start.
    bool Solve(LevelReport& report);
    static std::string SolutionJson(int level, const SolverResult& r);
    // The strokes of a stored solution file (down, move, up per stroke); empty when unreadable.
    static std::vector<SolverStroke> ReadSolution(const std::string& file);
    // The shifted copies a hand might make of a solution: every stroke moved together by each point of
    // a 5 x 5 grid of +-12 canvas px, each at the stroke frames moved by -3, 0 and +3.
    static std::vector<std::vector<SolverStroke>> Perturbations(const std::vector<SolverStroke>& strokes);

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
    Robustness Measure(SolverTrial& trial, const std::vector<SolverStroke>& strokes,
                       std::vector<SolverStroke>* centred = nullptr);
    void SampleDifficulty(SolverTrial& trial, LevelReport& report, std::vector<SolverResult>* nearMisses);
    void Search(SolverTrial& trial, LevelReport& report, std::vector<SolverResult>* nearMisses,
                std::vector<SolverResult>& wins, double until);
    void Harden(SolverTrial& trial, LevelReport& report, std::vector<SolverResult>& wins, double until);
    void CompareWithStored(SolverTrial& trial, LevelReport& report);
    void Write(LevelReport& report);
    void Progress(const LevelReport& report, const std::string& phase) const;
    // The robust share of the solution that would be kept so far, as a line of its own.
    void RobustProgress(double share, int stars) const;
    // Replays the stored solution first; a win is the search's first best. True when it wins.
    bool ReplayStored(SolverTrial& trial, LevelReport& report, std::vector<SolverResult>* nearMisses);

    SolverOptions options;
    double t0 = 0;
    std::mt19937_64 rng;
};
