// Camera: the orthographic view of 10.8 x 19.2 world units (y up) fitted into the screen with
// bars (letterbox or pillarbox), and the transforms between world, screen and canvas pixels.
// Screen pixels have the origin at the top left, y down; canvas pixels are those of the
// 1080 x 1920 reference, origin top left, y down (what Input holds).
#pragma once
#include "base/Vec2.h"

namespace engine {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
};

class Camera {
public:
    static constexpr float kViewWidth = 10.8f, kViewHeight = 19.2f;
    static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;

    Camera() { SetScreenSize(540, 960); }
    void SetScreenSize(int width, int height);
    int GetScreenWidth() const { return screenWidth; }
    int GetScreenHeight() const { return screenHeight; }
    // The part of the screen that shows the view; the rest is bars.
    ScreenRect GetViewport() const { return viewport; }
    // Screen pixels per world unit.
    float GetPixelsPerUnit() const { return static_cast<float>(viewport.height) / kViewHeight; }

    // World centre of the view.
    Vec2 position{0, 0};

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // Canvas pixels (Input's positions) to world units and back, following the camera's position.
    Vec2 CanvasToWorld(Vec2 canvas) const { return ScreenToWorld(CanvasToScreen(canvas)); }
    Vec2 WorldToCanvas(Vec2 world) const { return ScreenToCanvas(WorldToScreen(world)); }
    // True when a screen point is inside the viewport (not on a bar).
    bool IsInViewport(Vec2 screen) const;

private:
    int screenWidth = 0, screenHeight = 0;
    ScreenRect viewport;
};

}  // namespace engine
