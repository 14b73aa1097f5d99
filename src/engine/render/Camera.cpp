// Camera: letterboxed viewport and coordinate transforms.
#include "engine/render/Camera.h"

namespace engine {

// Fits a 9:16 view into a screen of arbitrary size and converts points between world, screen and
// canvas through that fit. SetScreenSize computes the viewport that the conversions read, so it
// must run again whenever the screen changes. World conversions also depend on position; canvas
// ones do not.
void Camera::SetScreenSize(int w, int h) {
    screenWidth = w > 0 ? w : 1;
    screenHeight = h > 0 ? h : 1;
    // The view is 9:16. Wider screens get bars left and right, taller ones above and below.
    if (static_cast<long long>(screenWidth) * 16 > static_cast<long long>(screenHeight) * 9) {
        // Adding half the divisor rounds to nearest: 1920 x 1080 gives (9720 + 8) / 16 = 608, with
        // bars from x = 656. Sizes of at least 1 keep the result above zero, which the inverse
        // transforms divide by.
        int vw = static_cast<int>((static_cast<long long>(screenHeight) * 9 + 8) / 16);
        viewport = {(screenWidth - vw) / 2, 0, vw, screenHeight};
    } else {
        int vh = static_cast<int>((static_cast<long long>(screenWidth) * 16 + 4) / 9);
        viewport = {0, (screenHeight - vh) / 2, screenWidth, vh};
    }
}

Vec2 Camera::WorldToScreen(Vec2 w) const {
    float sx = static_cast<float>(viewport.width) / kViewWidth,
          sy = static_cast<float>(viewport.height) / kViewHeight;
    // Subtracting the world y flips the axis: at 540 x 960 with position at zero, the origin lands
    // on (270, 480).
    return {viewport.x + (w.x - position.x + kViewWidth / 2) * sx,
            viewport.y + (kViewHeight / 2 - (w.y - position.y)) * sy};
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
    float sx = static_cast<float>(viewport.width) / kViewWidth,
          sy = static_cast<float>(viewport.height) / kViewHeight;
    return {(s.x - viewport.x) / sx - kViewWidth / 2 + position.x,
            kViewHeight / 2 - (s.y - viewport.y) / sy + position.y};
}

Vec2 Camera::ScreenToCanvas(Vec2 s) const {
    return {(s.x - viewport.x) * kCanvasWidth / static_cast<float>(viewport.width),
            (s.y - viewport.y) * kCanvasHeight / static_cast<float>(viewport.height)};
}

Vec2 Camera::CanvasToScreen(Vec2 c) const {
    return {viewport.x + c.x * static_cast<float>(viewport.width) / kCanvasWidth,
            viewport.y + c.y * static_cast<float>(viewport.height) / kCanvasHeight};
}

bool Camera::IsInViewport(Vec2 s) const {
    // Right and bottom edges are exclusive, so a 540 wide viewport at 0 rejects x = 540.
    return s.x >= viewport.x && s.y >= viewport.y && s.x < viewport.x + viewport.width &&
           s.y < viewport.y + viewport.height;
}

}  // namespace engine
