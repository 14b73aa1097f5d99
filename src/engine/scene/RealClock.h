// RealClock: "real time since the program started", for code that measures time outside a scene's
// frame time (stopwatches). A window run reads the wall clock; a headless run sets the clock to
// its simulated time so the run stays a pure function of its input.
#pragma once

namespace engine {

class RealClock {
public:
    RealClock() = delete;

    // Seconds: the simulated time when one is set, else the wall clock.
    static double Now();
    // Seconds of wall clock since the program started, whatever is set.
    static double WallSeconds();
    // From now on Now() answers seconds, until the next call or UseWallClock().
    static void SetSimulated(double seconds);
    static void UseWallClock();
    static bool IsSimulated();
};

}  // namespace engine
