// TimeHelper: steady-clock stopwatch.
#include "slicing/TimeHelper.h"

#include <chrono>

namespace {
const auto kProgramStart = std::chrono::steady_clock::now();
}

float TimeHelper::RealTimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - kProgramStart).count();
}

TimeHelper TimeHelper::Create() {
    TimeHelper t;
    t.time = RealTimeSinceStartup();
    return t;
}

float TimeHelper::Get() const { return (RealTimeSinceStartup() - time) * 1000.0f; }
