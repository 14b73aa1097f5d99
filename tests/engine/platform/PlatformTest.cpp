// Platform: headless and window runs write the same screenshot at the window's size, with bars;
// the window driver turns mouse, touch and key events into canvas-pixel input.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string TempPng(const std::string& name) {
    return (fs::temp_directory_path() / ("pf_platform_" + std::to_string(::getpid()) + "_" + name + ".png"))
        .string();
}

// Runs a red 1x1-unit sprite at the origin for 3 frames and answers the screenshot's file.
std::string RunAndShoot(bool headless, const std::string& name) {
    AppOptions o;
    o.headless = headless;
    o.frames = 3;
    o.windowWidth = 300;
    o.windowHeight = 400;
    o.screenshot = TempPng(name);
    App app(o);
    EXPECT_TRUE(InstallPlatform(app));
    EXPECT_EQ(app.GetScene().GetService<Renderer>()->IsSoftware(), headless);
    // The dummy video driver has no GPU: the window is drawn by our rasteriser into its surface.
    EXPECT_EQ(app.GetScene().GetService<Renderer>()->DrawsIntoWindowSurface(), !headless);
    auto* sr = app.GetScene().CreateObject("red")->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::FromTexture(Texture::MakeSolid(100, 100, 255, 0, 0)));
    // A turned, half-transparent mesh: triangles go through the geometry path in both.
    GameObject* piece = app.GetScene().CreateObject("piece");
    piece->transform.SetPosition({0, -4, 0});
    piece->transform.SetEulerAngles({0, 0, 30});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-3, -0.5f, 0}, {3, -0.5f, 0}, {3, 0.5f, 0}, {-3, 0.5f, 0}, {0, 1.5f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3, 3, 2, 4};
    piece->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto mat = std::make_shared<Material>();
    mat->mainTexture = Texture::MakeSolid(8, 8, 40, 200, 90);
    mat->color = {1, 1, 1, 0.6f};
    piece->AddComponent<MeshRenderer>()->SetMaterial(mat);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.GetFramesRun(), 3);
    return o.screenshot;
}

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Picture Load(const std::string& file) {
    Picture p;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * p.w * 4],
                    static_cast<uint8_t*>(c->pixels) + y * c->pitch, p.w * 4);
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    return p;
}

TEST(Platform, HeadlessScreenshotHasTheWindowSizeWithBars) {
    std::string file = RunAndShoot(true, "headless");
    Picture p = Load(file);
    ASSERT_EQ(p.w, 300);
    ASSERT_EQ(p.h, 400);
    // 300 x 400 is wider than 9:16: the view is 225 px wide with bars of 37 px each side.
    EXPECT_EQ(p.At(5, 200)[0], 0);
    EXPECT_EQ(p.At(295, 200)[0], 0);
    const uint8_t* centre = p.At(150, 200);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    const uint8_t* sky = p.At(60, 20);
    EXPECT_GT(sky[2], 200);  // the clear colour inside the view
    fs::remove(file);
}

TEST(Platform, WindowShowsTheHeadlessPicture) {
    std::string a = RunAndShoot(true, "a"), b = RunAndShoot(false, "b");
    Picture pa = Load(a), pb = Load(b);
    ASSERT_EQ(pa.w, pb.w);
    ASSERT_EQ(pa.h, pb.h);
    size_t differing = 0;
    for (size_t i = 0; i < pa.rgba.size(); i += 4)
        differing += std::abs(pa.rgba[i] - pb.rgba[i]) > 8 || std::abs(pa.rgba[i + 1] - pb.rgba[i + 1]) > 8 ||
                     std::abs(pa.rgba[i + 2] - pb.rgba[i + 2]) > 8;
    // Backends may differ along edges; the picture is the same.
    EXPECT_LT(differing, pa.rgba.size() / 4 / 100);
    // The mesh is there in both (its middle, 4 units below the centre).
    const uint8_t* m = pb.At(150, 200 + 83);
    EXPECT_GT(m[1], 120);
    EXPECT_LT(m[0], 120);
    fs::remove(a);
    fs::remove(b);
}

// A window frame whose picture is the one on screen is not drawn again; anything that changes the
// picture (a moved vertex, a colour, the window uncovered) draws it.
TEST(Platform, WindowSkipsFramesThatWouldDrawTheSamePicture) {
    auto driver = WindowDriver::Open("frames", 54, 96);
    ASSERT_TRUE(driver);
    auto r = Renderer::CreateForWindow(driver->GetWindow());
    ASSERT_TRUE(r && r->DrawsIntoWindowSurface());
    auto tex = Texture::MakeSolid(4, 4, 255, 0, 0);
    auto frame = [&](float x, Color c = Color::White()) {
        r->BeginFrame();
        Vertex q[4] = {{{x - 1, -1}, c, {0, 0}},
                       {{x + 1, -1}, c, {1, 0}},
                       {{x + 1, 1}, c, {1, 1}},
                       {{x - 1, 1}, c, {0, 1}}};
        r->DrawQuad(q, tex, DrawKey{});
        r->Flush();
        r->Present();
        return r->DrewLastFrame();
    };
    EXPECT_TRUE(frame(0));
    EXPECT_FALSE(frame(0));
    EXPECT_EQ(r->GetPixel(27, 48).r, 1.0f);  // the skipped frame still shows the quad
    EXPECT_TRUE(frame(3));
    EXPECT_FALSE(frame(3));
    EXPECT_TRUE(frame(3, Color{1, 1, 1, 0.5f}));
    r->Invalidate();
    EXPECT_TRUE(frame(3, Color{1, 1, 1, 0.5f}));
    r->clearColor = Color::Black();
    EXPECT_TRUE(frame(3, Color{1, 1, 1, 0.5f}));
    EXPECT_FALSE(frame(3, Color{1, 1, 1, 0.5f}));
    r.reset();
}

TEST(Platform, WindowEventsBecomeCanvasInput) {
    AppOptions o;
    o.windowWidth = 300;
    o.windowHeight = 400;
    App app(o);
    ASSERT_TRUE(InstallPlatform(app));
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    // The view's centre on screen is the canvas centre.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 150;
    e.button.y = 200;
    push(e);
    // A touch's synthetic mouse copy is ignored; a right click is not the pointer.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.x = 10;
    push(e);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_RIGHT;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_r;
    push(e);
    ASSERT_TRUE(app.StepFrame());
    Input& in = app.GetInput();
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_NEAR(in.GetPointerCanvas().x, 540, 3);
    EXPECT_NEAR(in.GetPointerCanvas().y, 960, 3);
    EXPECT_TRUE(in.GetKeyDown("R"));
    // While the mouse holds the pointer a finger does not take it; release at the view's top left.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.9f;
    e.tfinger.y = 0.9f;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 37;
    e.button.y = 0;
    push(e);
    ASSERT_TRUE(app.StepFrame());
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_NEAR(in.GetPointerCanvas().x, 0, 6);
    EXPECT_NEAR(in.GetPointerCanvas().y, 0, 6);
    // The first finger drives the pointer when the mouse is free.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.75f;
    push(e);
    ASSERT_TRUE(app.StepFrame());
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_NEAR(in.GetPointerCanvas().y, 1440, 6);
    e = {};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(app.StepFrame());
}

}  // namespace
}  // namespace engine

// Without a game controller (the test machines have none) a rumble reports that nothing vibrated.
TEST(Haptics, RumbleWithNothingToVibrateAnswersFalse) {
    for (int ms : {-5, 0, 80}) EXPECT_FALSE(engine::Haptics::Rumble(ms)) << ms;
}
