// TimeHelper: a stopwatch on the real clock since the program started (the engine's RealClock:
// the wall clock in a window, the simulated clock in a headless run).
#pragma once

class TimeHelper {
public:
    float time = 0;  // seconds since the program started, when made

    static TimeHelper Create();
    // Milliseconds since Create.
    float Get() const;
    // Seconds of real time since the program started.
    static float RealTimeSinceStartup();
};
