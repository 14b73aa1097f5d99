// TimeHelper: stopwatch on the engine's real clock.
#include "slicing/TimeHelper.h"

#include "engine/scene/RealClock.h"

// Measures time as the difference of two clock readings: made at 2.0 seconds and read at 2.5, Get
// answers 500. One made without Create counts from clock zero.
float TimeHelper::RealTimeSinceStartup() { return static_cast<float>(engine::RealClock::Now()); }

TimeHelper TimeHelper::Create() {
    TimeHelper t;
    t.time = RealTimeSinceStartup();
    return t;
}

float TimeHelper::Get() const { return (RealTimeSinceStartup() - time) * 1000.0f; }
