// FrameDriver: what the platform does around each frame (events in, picture out).
// The headless driver does nothing; the window driver polls SDL and presents.
#pragma once
#include <string>

namespace engine {

class Scene;
class Input;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Feeds platform events into input; false when the user closed the window.
    virtual bool BeginFrame(Scene& scene, Input& input) = 0;
    virtual void EndFrame(Scene& /*scene*/) {}
    virtual bool SaveScreenshot(Scene& /*scene*/, const std::string& /*file*/) { return false; }
    // Wall-clock frames (window) or fixed steps (headless).
    virtual bool UsesRealTime() const { return false; }
};

class HeadlessDriver : public FrameDriver {
public:
    bool BeginFrame(Scene&, Input&) override { return true; }
};

}  // namespace engine
