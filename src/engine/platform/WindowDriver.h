// WindowDriver: an SDL window. Each frame it turns SDL events into Input (the left mouse button
// or the first finger is the primary pointer, in canvas pixels through the letterboxed camera;
// key names as SDL spells them: "R", "Escape", "1"), and presents the Renderer's picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameDriver.h"

struct SDL_Window;

namespace engine {

class Renderer;

class WindowDriver : public FrameDriver {
public:
    // Opens the window (resizable); nullptr with the reason logged when there is no display.
    static std::unique_ptr<WindowDriver> Open(const std::string& title, int width, int height);
    ~WindowDriver() override;
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    SDL_Window* GetWindow() const { return window; }
    // Reads the window's own pixels back at the end of that frame (0-based), so the screenshot
    // is what the window showed; without it a screenshot redraws the last frame in software.
    void SetReadBackFrame(int64_t frame) { readBackFrame = frame; }

    bool BeginFrame(Scene& scene, Input& input) override;
    void EndFrame(Scene& scene) override;
    bool SaveScreenshot(Scene& scene, const std::string& file) override;
    bool UsesRealTime() const override { return true; }

private:
    explicit WindowDriver(SDL_Window* w) : window(w) {}
    SDL_Window* window = nullptr;
    bool mouseHeld = false;
    bool middleHeld = false;
    int64_t finger = -1;  // the touch that drives the pointer, -1 when none
    uint64_t lastTicks = 0;
    int64_t frameIndex = 0;
    int64_t readBackFrame = -1;
    std::vector<uint8_t> readBack;  // RGBA
    int readBackW = 0, readBackH = 0;
};

}  // namespace engine
