// SoftwareDriver: the headless frame driver; the scene's Renderer draws into a software surface
// and the screenshot is that surface.
#pragma once
#include "engine/app/FrameDriver.h"

namespace engine {

class SoftwareDriver : public FrameDriver {
public:
    bool BeginFrame(Scene&, Input&) override { return true; }
    bool SaveScreenshot(Scene& scene, const std::string& file) override;
};

}  // namespace engine
