// Platform: wiring of renderer, event system and driver.
#include "engine/platform/Platform.h"

#include "base/Log.h"
#include "engine/app/App.h"
#include "engine/platform/SoftwareDriver.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiMap.h"

namespace engine {

bool InstallPlatform(App& app) {
    RegisterRenderComponents();
    RegisterUiComponents();
    Scene& scene = app.GetScene();
    const AppOptions& o = app.GetOptions();
    TextureCache::Of(scene);
    InstallEventSystem(scene);
    // The locator keeps a reference to the scene, so the scene must live as long as the app may
    // call it.
    app.SetTargetLocator([&scene](const std::string& target, Vec2& canvas, std::string* error) {
        return UiMap::Locate(scene, target, canvas, error);
    });
    if (!o.headless) {
        // Both the window and its renderer must succeed. If the renderer fails, `driver` is still
        // owned here, and leaving this block closes the window before the software path starts.
        if (auto driver = WindowDriver::Open("plankfall", o.windowWidth, o.windowHeight)) {
            if (auto r = Renderer::CreateForWindow(driver->GetWindow())) {
                // Frames count from 0, so with frames = 60 the last one, read back for the
                // screenshot, is 59.
                if (!o.screenshot.empty() && o.frames > 0) driver->SetReadBackFrame(o.frames - 1);
                scene.AddService(std::move(r));
                app.SetDriver(std::move(driver));
                return true;
            }
        }
        Log::Error("no window: running headless");
    }
    // Reached when headless was asked for and also when the window path failed; only a failure
    // here makes the whole set-up fail.
    auto r = Renderer::CreateSoftware(o.windowWidth, o.windowHeight);
    if (!r) {
        Log::Error("cannot create the software renderer");
        return false;
    }
    scene.AddService(std::move(r));
    app.SetDriver(std::make_unique<SoftwareDriver>());
    return true;
}

}  // namespace engine
