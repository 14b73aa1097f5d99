// Camera: letterbox viewports for window shapes and the world / screen / canvas transforms.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

namespace engine {
namespace {

struct ViewportCase {
    int w, h;
    ScreenRect expected;
};

class CameraViewport : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(CameraViewport, FitsNineBySixteenWithBars) {
    const ViewportCase& c = GetParam();
    Camera cam;
    cam.SetScreenSize(c.w, c.h);
    EXPECT_EQ(cam.GetViewport(), c.expected);
    // The view's corners and centre land on the viewport's.
    Vec2 tl = cam.WorldToScreen({-5.4f, 9.6f}), br = cam.WorldToScreen({5.4f, -9.6f});
    EXPECT_NEAR(tl.x, c.expected.x, 1e-3);
    EXPECT_NEAR(tl.y, c.expected.y, 1e-3);
    EXPECT_NEAR(br.x, c.expected.x + c.expected.width, 1e-3);
    EXPECT_NEAR(br.y, c.expected.y + c.expected.height, 1e-3);
    // Canvas pixels of the reference map to the same spots.
    Vec2 cbr = cam.CanvasToScreen({1080, 1920});
    EXPECT_NEAR(cbr.x, br.x, 1e-3);
    EXPECT_NEAR(cbr.y, br.y, 1e-3);
    // Points on the bars are outside the viewport.
    EXPECT_TRUE(cam.IsInViewport({c.expected.x + 1.0f, c.expected.y + 1.0f}));
    if (c.expected.x > 0) {
        EXPECT_FALSE(cam.IsInViewport({c.expected.x - 1.0f, c.expected.y + 1.0f}));
    }
    if (c.expected.y > 0) {
        EXPECT_FALSE(cam.IsInViewport({c.expected.x + 1.0f, c.expected.y - 1.0f}));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraViewport,
                         ::testing::Values(ViewportCase{540, 960, {0, 0, 540, 960}},
                                           ViewportCase{1080, 1920, {0, 0, 1080, 1920}},
                                           ViewportCase{1000, 1000, {218, 0, 563, 1000}},
                                           ViewportCase{1920, 1080, {656, 0, 608, 1080}},
                                           ViewportCase{500, 1200, {0, 155, 500, 889}},
                                           ViewportCase{541, 960, {0, 0, 540, 960}}));

TEST(Camera, TransformsRoundTripAndAgreeWithTheCanvas) {
    Camera cam;
    cam.SetScreenSize(1000, 1000);
    const Vec2 worlds[] = {{0, 0}, {-5.4f, 9.6f}, {3.25f, -7.5f}, {12, 30}};
    for (Vec2 w : worlds) {
        Vec2 back = cam.ScreenToWorld(cam.WorldToScreen(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
        // World units and canvas pixels (top-left origin, y down) share one frame: 100 px per unit.
        Vec2 canvas = cam.ScreenToCanvas(cam.WorldToScreen(w));
        EXPECT_NEAR(canvas.x, w.x * 100 + 540, 1e-2);
        EXPECT_NEAR(canvas.y, 960 - w.y * 100, 1e-2);
    }
    // y is up in the world and down on the screen.
    EXPECT_LT(cam.WorldToScreen({0, 1}).y, cam.WorldToScreen({0, 0}).y);
    // Moving the camera moves what is at the screen centre.
    cam.position = {2, -1};
    Vec2 centre = cam.ScreenToWorld({218 + 563 / 2.0f, 500});
    EXPECT_NEAR(centre.x, 2, 1e-3);
    EXPECT_NEAR(centre.y, -1, 1e-3);
    Vec2 w = cam.CanvasToWorld({540, 960});
    EXPECT_NEAR(w.x, 2, 1e-3);
    EXPECT_NEAR(w.y, -1, 1e-3);
}

}  // namespace
}  // namespace engine
