// BrowserLoop: each animation frame steps the app once and tells the page how long it took.
#include "app/BrowserLoop.h"

#include <emscripten.h>

#include <string>

#include "engine/app/App.h"
#include "engine/ui/UiMap.h"

namespace {

engine::App* running = nullptr;

void Step(void* arg) {
    auto* app = static_cast<engine::App*>(arg);
    const double start = emscripten_get_now();
    const bool more = app->StepFrame();
    const double ms = emscripten_get_now() - start;
    EM_ASM(
        {
            if (Module.pfOnFrame) Module.pfOnFrame($0, $1);
        },
        static_cast<double>(app->GetFramesRun()), ms);
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

// The page's test hook: the widget map of the running scene as JSON ("[]" before the first frame).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pf_ui_map() {
    static std::string text;
    text = running ? engine::UiMap::Describe(running->GetScene()).Dump() : "[]";
    return text.c_str();
}

void BrowserLoop::Run(engine::App& app) {
    running = &app;
    // 0 frames a second: the browser's own pace (requestAnimationFrame); true: never come back.
    emscripten_set_main_loop_arg(Step, &app, 0, true);
    __builtin_unreachable();
}
