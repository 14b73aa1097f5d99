// SolverTrial: one attempt at a level inside a running game: strokes fed as pointer input at their
// frames (given, or drawn at random from the pieces on screen as a player would), until the lead wins,
// is lost, or time runs out. The game state is the caller's: run it in a forked copy.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "base/Vec2.h"
#include "engine/app/App.h"

class LevelRunner;

// One straight stroke: pressed at `frame` on `a`, moved over the midpoint next frame, released on `b`
// the frame after. Canvas pixels (1080 x 1920, y down), integers so the stored script is exact.
struct SolverStroke {
    int32_t frame = 0;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
};

// How near the screen's edge a stroke may start or end, canvas px: a finger lands inside the window,
// and a stroke held this far in still does after the shifts robustness and a hand add.
constexpr int32_t kStrokeMargin = 40;

struct SolverResult {
    bool won = false;
    int32_t stars = 0;
    int32_t winFrame = -1;  // frame the lead entered the end point
    int32_t slicesSpent = 0;
    float minDistance = 1e9f;  // closest the lead came to the end point, world units
    // How squarely the first stroke crosses the long planks it cuts: the sine of the smallest angle
    // between it and a cut plank's long side (1 when it cuts only squat pieces). A hint drawn from a
    // stroke that runs along a plank tells a player little.
    float firstCutAcross = 1;
    // The game signalled a failure before the win (the budget spent a second before it, or the
    // lead's 8 s timer): it still wins, but the player sees the fail hint first.
    bool failedFirst = false;
    int32_t strokeCount = 0;
    SolverStroke strokes[8];
};

class SolverTrial {
public:
    SolverTrial(engine::App& app, LevelRunner& runner) : app(app), runner(runner) {}

    // Plays the given strokes.
    SolverResult RunFixed(const std::vector<SolverStroke>& strokes);
    // Plays `cuts` strokes drawn at random across the pieces present when each is made.
    SolverResult RunRandom(int cuts, uint64_t seed);

    // Every stroke's input events, in frame order.
    static void QueueEvents(engine::Input& input, const SolverStroke& s, int step);

private:
    SolverResult Run(std::vector<SolverStroke> strokes, int randomCuts, uint64_t seed);
    SolverStroke DrawStroke(int frame, std::mt19937_64& rng);
    // The outer outline of every piece on screen, in world units.
    std::vector<std::vector<Vec2>> PieceOutlines() const;
    // firstCutAcross for a stroke over the pieces as they are now.
    float Across(const SolverStroke& s) const;

    engine::App& app;
    LevelRunner& runner;
};
