// BrowserLoop: runs the app's frames from the browser's animation frame instead of a loop.
#pragma once

namespace engine {
class App;
}

class BrowserLoop {
public:
    // Hands the frames to the browser and does not return; the caller's locals stay alive.
    [[noreturn]] static void Run(engine::App& app);
};
