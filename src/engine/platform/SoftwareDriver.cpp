// SoftwareDriver: screenshots of the headless frame.
#include "engine/platform/SoftwareDriver.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

bool SoftwareDriver::SaveScreenshot(Scene& scene, const std::string& file) {
    Renderer* r = scene.GetService<Renderer>();
    return r && r->SaveScreenshot(file);
}

}  // namespace engine
