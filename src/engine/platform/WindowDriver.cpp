// WindowDriver: SDL events to Input, presentation and a frame-rate cap.
#include "engine/platform/WindowDriver.h"

#include <SDL.h>
#include <SDL_image.h>

#include "base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Window coordinates to canvas pixels (the renderer's output may be larger on high-DPI screens).
Vec2 WindowToCanvas(SDL_Window* w, const Renderer* r, float x, float y) {
    // Without a renderer there is no camera to convert with, so window coordinates pass through
    // unchanged.
    if (!r) return {x, y};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    const Camera& cam = r->GetCamera();
    // Scales window units to the camera's screen pixels: a window 540 wide on a screen 1080 wide
    // gives sx = 2, so x = 100 becomes 200. The max keeps a window size of 0 from dividing by
    // zero.
    float sx = static_cast<float>(cam.GetScreenWidth()) / std::max(1, ww);
    float sy = static_cast<float>(cam.GetScreenHeight()) / std::max(1, wh);
    return cam.ScreenToCanvas({x * sx, y * sy});
}

}  // namespace

std::unique_ptr<WindowDriver> WindowDriver::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        // No driver will exist to do this in its destructor, so the subsystems started above are
        // given back here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The constructor is private, which make_unique could not reach.
    return std::unique_ptr<WindowDriver>(new WindowDriver(w));
}

WindowDriver::~WindowDriver() {
    // The window has to go before the video subsystem that owns it shuts down.
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowDriver::BeginFrame(Scene& scene, Input& input) {
    Renderer* r = scene.GetService<Renderer>();
    SDL_Event e;
    bool open = true;
    // Drains all waiting events, even after a quit, so input that arrived with it is still queued;
    // the quit only shows in the return value.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (r && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                          e.window.event == SDL_WINDOWEVENT_RESIZED))
                    r->UpdateOutputSize();
                else if (r && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    r->Invalidate();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The middle button is a key of its own that carries where it was pressed (the editor
                // drags its view with it); its motion moves the pointer without holding it.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE &&
                    !mouseHeld) {
                    // Taken only while the left button is up. During a left drag a middle press
                    // falls through to the next test, which drops it as not left.
                    middleHeld = true;
                    const Vec2 at = WindowToCanvas(window, r, e.button.x, e.button.y);
                    // The move is queued ahead of the key, so the pointer's new place comes before
                    // the press in the queue.
                    input.QueuePointer(InputEvent::Type::Move, at);
                    input.Queue({InputEvent::Type::Key, at, "MouseMiddle"});
                    break;
                }
                // Touches also arrive as synthetic mouse events; the finger events handle them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger >= 0)
                    break;
                // Mouse and finger exclude each other: a left press is dropped while a finger is
                // tracked, and a new touch is dropped while mouseHeld is set, so one pointer never
                // gets two Downs.
                mouseHeld = true;
                input.QueuePointer(InputEvent::Type::Down, WindowToCanvas(window, r, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Plain hovering queues nothing; motion counts only while a button taken above is
                // held.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(mouseHeld || middleHeld)) break;
                input.QueuePointer(InputEvent::Type::Move, WindowToCanvas(window, r, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE &&
                    middleHeld) {
                    // A release counts only if its press was taken, so each MouseMiddleUp follows
                    // a MouseMiddle.
                    middleHeld = false;
                    input.Queue({InputEvent::Type::Key, WindowToCanvas(window, r, e.button.x, e.button.y),
                                 "MouseMiddleUp"});
                    break;
                }
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld)
                    break;
                mouseHeld = false;
                input.QueuePointer(InputEvent::Type::Up, WindowToCanvas(window, r, e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                // SDL gives touch positions as fractions of the window, so 0.5 across a window 540
                // wide becomes 270 before the same conversion as the mouse.
                Vec2 c = WindowToCanvas(window, r, e.tfinger.x * ww, e.tfinger.y * wh);
                if (e.type == SDL_FINGERDOWN && finger < 0 && !mouseHeld) {
                    // Remembers this touch by its id; motion and release of other fingers are
                    // ignored until it lifts.
                    finger = e.tfinger.fingerId;
                    input.QueuePointer(InputEvent::Type::Down, c);
                } else if (e.tfinger.fingerId == finger && e.type == SDL_FINGERMOTION) {
                    input.QueuePointer(InputEvent::Type::Move, c);
                } else if (e.tfinger.fingerId == finger && e.type == SDL_FINGERUP) {
                    // A second finger already resting on the screen does not take over: only a new
                    // touch-down can claim the pointer.
                    finger = -1;
                    input.QueuePointer(InputEvent::Type::Up, c);
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                // The wheel carries where the mouse is, so a zoom can keep that spot still.
                if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    // One key per wheel event whatever the distance: y = 3 queues a single
                    // WheelUp, y = -1 a WheelDown.
                    input.Queue({InputEvent::Type::Key, WindowToCanvas(window, r, float(mx), float(my)),
                                 e.wheel.y > 0 ? "WheelUp" : "WheelDown"});
                }
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so a key held down is queued once.
                if (!e.key.repeat) input.QueueKey(SDL_GetKeyName(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
    return open;
}

void WindowDriver::EndFrame(Scene& scene) {
    Renderer* r = scene.GetService<Renderer>();
    // The read-back comes before Present, since SDL does not keep the back buffer's contents after
    // presenting. The default readBackFrame of -1 matches no frame, as frameIndex starts at 0.
    if (r && frameIndex == readBackFrame) {
        r->EnsureDrawn();
        SDL_GetRendererOutputSize(r->GetSdlRenderer(), &readBackW, &readBackH);
        // Four bytes a pixel: 540x960 takes 2073600 bytes. The cast comes first so that the
        // product is computed in size_t.
        readBack.assign(static_cast<size_t>(readBackW) * readBackH * 4, 0);
        // On little-endian machines ABGR8888 lies in memory as R, G, B, A. A failed read empties
        // the buffer, which sends SaveScreenshot to the renderer instead.
        if (SDL_RenderReadPixels(r->GetSdlRenderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, readBack.data(),
                                 readBackW * 4) != 0)
            readBack.clear();
    }
    ++frameIndex;
    if (r) r->Present();
#ifndef __EMSCRIPTEN__  // the browser paces the frames itself, and a delay there would spin
    // Without vsync (software fallback) keep to about 60 frames a second.
    uint64_t now = SDL_GetTicks64();
    // If 5 ms have passed since the last frame it sleeps 11; after 16 or more it does not sleep.
    // lastTicks is 0 on the first frame, which skips the wait.
    if (lastTicks && now - lastTicks < 16) SDL_Delay(static_cast<uint32_t>(16 - (now - lastTicks)));
    // The clock is read again so that the next interval starts after the sleep.
    lastTicks = SDL_GetTicks64();
#endif
}

bool WindowDriver::SaveScreenshot(Scene& scene, const std::string& file) {
    if (!readBack.empty()) {
        // The surface borrows readBack's memory without copying, so the vector must stay unchanged
        // until the surface is freed; freeing it leaves the pixels alone.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(readBack.data(), readBackW, readBackH, 32,
                                                            readBackW * 4, SDL_PIXELFORMAT_ABGR8888);
        bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
        if (s) SDL_FreeSurface(s);
        return ok;
    }
    Renderer* r = scene.GetService<Renderer>();
    return r && r->SaveScreenshot(file);
}

}  // namespace engine
