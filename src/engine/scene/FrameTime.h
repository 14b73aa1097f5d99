// FrameTime: the clock of a scene; game time advances by the frame time, real time by the wall clock
// in a window and by the frame times in a headless run (see RealClock).
#pragma once
#include <cstdint>

namespace engine {

struct FrameTime {
    float deltaTime = 1.0f / 60.0f;  // this frame's game time step
    float time = 0;                  // game time at the start of this frame
    double realTime = 0;             // seconds since the run started, at this frame's start
    int64_t frameCount = 0;          // frames begun so far (1 during the first frame)
    float fixedDeltaTime = 0.02f;    // physics step
    float fixedTime = 0;             // game time of the physics step being run
};

}  // namespace engine
