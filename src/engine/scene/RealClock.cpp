// RealClock: a steady wall clock since start-up, or the simulated time a headless run sets.
#include "engine/scene/RealClock.h"

#include <chrono>
#include <optional>

namespace engine {

namespace {
const auto kProgramStart = std::chrono::steady_clock::now();
std::optional<double> simulated;  // one frame loop per process sets it
}  // namespace

double RealClock::Now() { return simulated ? *simulated : WallSeconds(); }

double RealClock::WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

void RealClock::SetSimulated(double seconds) { simulated = seconds; }
void RealClock::UseWallClock() { simulated.reset(); }
bool RealClock::IsSimulated() { return simulated.has_value(); }

}  // namespace engine
