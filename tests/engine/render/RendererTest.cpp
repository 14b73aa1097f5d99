// Renderer: a rendered test scene (sprites, a textured mesh with a hole, a filled image, text, a
// dashed stroke) checked pixel by pixel in the software renderer, plus draw order and immediate mode.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "base/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1},
    kBg{0.1f, 0.1f, 0.1f, 1};

bool Near(Color a, Color b, float tol = 0.02f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Writes solid-colour PNGs into a temporary asset folder so the scene loads them by resource path.
class AssetFolder {
public:
    AssetFolder() {
        root = fs::temp_directory_path() / ("pf_render_" + std::to_string(::getpid()));
        fs::create_directories(root / "Tex");
    }
    ~AssetFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void WritePng(const std::string& path, int w, int h, Color c) {
        auto t = Texture::MakeSolid(w, h, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255);
        ASSERT_EQ(IMG_SavePNG(t->GetSurface(), (root / (path + ".png")).c_str()), 0) << IMG_GetError();
    }
    fs::path root;
};

// A square ring: outer half-size 1, hole half-size 0.5, UVs over the outer square.
std::shared_ptr<Mesh> MakeRing() {
    auto m = std::make_shared<Mesh>();
    const float o = 1, i = 0.5f;
    m->vertices = {{-o, -o, 0}, {o, -o, 0}, {o, o, 0}, {-o, o, 0},
                   {-i, -i, 0}, {i, -i, 0}, {i, i, 0}, {-i, i, 0}};
    for (const Vec3& v : m->vertices) m->uv.push_back({(v.x + o) / (2 * o), (v.y + o) / (2 * o)});
    // Four trapezoids between the outer and the inner square.
    for (int k = 0; k < 4; ++k) {
        int a = k, b = (k + 1) % 4, c = 4 + (k + 1) % 4, d = 4 + k;
        m->triangles.insert(m->triangles.end(), {a, b, c, a, c, d});
    }
    return m;
}

// Draws a dashed horizontal stroke: points 1 unit apart, each segment shortened by 0.25 at both ends.
class DashedStroke : public ComponentT<DashedStroke> {
public:
    static constexpr std::string_view kTypeName = "DashedStroke";
    void OnRender(Renderer& r) override {
        r.SetImmediateKey({4, 0, 0});
        r.Begin(Renderer::Primitive::Quads);
        r.VertexColor(kYellow);
        for (float x = -4; x < 4; x += 1) {
            float a = x + 0.25f, b = x + 0.75f, y = -8, w = 0.1f;
            r.TexCoord(0, 0), r.AddVertex(a, y + w), r.TexCoord(1, 0), r.AddVertex(b, y + w);
            r.TexCoord(1, 1), r.AddVertex(b, y - w), r.TexCoord(0, 1), r.AddVertex(a, y - w);
        }
        r.End();
    }
};

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        assets.WritePng("Tex/red", 100, 100, kRed);
        assets.WritePng("Tex/blue", 100, 100, kBlue);
        assets.WritePng("Tex/green", 64, 64, kGreen);
        scene.AddService(std::make_unique<Resources>(std::vector<std::string>{assets.root.string()}));
        renderer = scene.AddService(Renderer::CreateSoftware(540, 960));
        ASSERT_NE(renderer, nullptr);
        renderer->clearColor = kBg;
    }
    GameObject* AddSprite(const char* path, Vec2 pos, const char* layer, int order) {
        GameObject* o = scene.CreateObject(path);
        o->transform.SetPosition({pos.x, pos.y, 0});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSpritePath(path);
        sr->SetSortingLayerName(layer);
        sr->SetSortingOrder(order);
        return o;
    }
    // Screen pixel of a world point at 50 px per unit (540 x 960).
    Color At(Vec2 world) {
        Vec2 s = renderer->GetCamera().WorldToScreen(world);
        return renderer->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    void BuildScene() {
        // Red on "Plank" beats blue on "Default" with a higher order: layers come first.
        AddSprite("Tex/red", {-3, 5}, "Plank", 0);
        AddSprite("Tex/blue", {-2.4f, 5}, "Default", 100);
        // A textured ring, tinted white: green around a see-through hole.
        GameObject* ring = scene.CreateObject("ring");
        ring->transform.SetPosition({0, 2, 0});
        ring->AddComponent<MeshFilter>()->SetMesh(MakeRing());
        auto* mr = ring->AddComponent<MeshRenderer>();
        auto mat = std::make_shared<Material>("Sprites/Default");
        mat->mainTexture = LoadTexture(&scene, "Tex/green");
        mr->SetMaterial(mat);
        // The UI: a 200 x 100 px blue image filled 0.3 from the left, and a label.
        GameObject* canvas = scene.CreateObject("UI_Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* img = scene.CreateObject("fill", canvas);
        img->transform.SetLocalPosition({0, -300, 0});
        img->AddComponent<RectTransform>()->size = {200, 100};
        auto* image = img->AddComponent<Image>();
        image->color = kBlue;
        image->type = Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Horizontal;
        image->SetFillAmount(0.3f);
        GameObject* label = scene.CreateObject("label", canvas);
        label->transform.SetLocalPosition({0, -600, 0});
        label->AddComponent<RectTransform>()->size = {600, 150};
        auto* text = label->AddComponent<Text>();
        text->SetText("HH");
        text->SetFontSize(120);
        text->alignment = Text::Anchor::MiddleCenter;
        scene.CreateObject("stroke")->AddComponent<DashedStroke>();
    }

    AssetFolder assets;
    Scene scene;
    Renderer* renderer = nullptr;
};

TEST_F(RenderScene, ShowsEachPieceAtItsPlace) {
    BuildScene();
    scene.Frame(1.0f / 60);
    struct Probe {
        const char* what;
        Vec2 world;
        Color expected;
    } probes[] = {
        {"background", {4, 8}, kBg},
        {"red sprite", {-3.3f, 5}, kRed},
        {"red over blue (layer first)", {-2.7f, 5}, kRed},
        {"blue sprite beyond the red", {-2.1f, 5}, kBlue},
        {"outside the sprites", {-3, 5.6f}, kBg},
        {"ring", {0.75f, 2}, kGreen},
        {"ring corner", {-0.9f, 2.9f}, kGreen},
        {"hole of the ring", {0, 2}, kBg},
        {"hole edge inside", {0.4f, 2.4f}, kBg},
        {"filled part of the image", {-0.8f, -3}, kBlue},
        {"just inside the fill", {-0.45f, -3}, kBlue},
        {"unfilled part of the image", {-0.3f, -3}, kBg},
        {"dash", {-3.5f, -8}, kYellow},
        {"gap between dashes", {-3.0f, -8}, kBg},
        {"last dash", {3.5f, -8}, kYellow},
        {"past the stroke's end", {4.5f, -8}, kBg},
    };
    for (const Probe& p : probes) {
        Color c = At(p.world);
        EXPECT_TRUE(Near(c, p.expected))
            << p.what << ": got " << Describe(c) << ", expected " << Describe(p.expected);
    }
    // The label: white glyph pixels inside its line, none above or below it.
    int white = 0, outside = 0;
    for (int y = 740; y < 820; ++y)
        for (int x = 200; x < 340; ++x) white += Near(renderer->GetPixel(x, y), Color::White(), 0.1f);
    for (int x = 200; x < 340; ++x) outside += Near(renderer->GetPixel(x, 720), Color::White(), 0.1f);
    EXPECT_GT(white, 400) << "the text is drawn";
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderScene, FramesAreReproducibleAndScreenshotsMatchThePixels) {
    BuildScene();
    scene.Frame(1.0f / 60);
    int w = 0, h = 0;
    std::vector<uint8_t> first = renderer->ReadPixels(&w, &h);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(renderer->ReadPixels(nullptr, nullptr), first);
    std::string file = (assets.root / "shot.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_EQ(w * h * 4, rgba->h * rgba->pitch);
    EXPECT_EQ(0, std::memcmp(rgba->pixels, first.data(), first.size()));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

TEST_F(RenderScene, SortsByLayerThenOrderThenDepthThenSubmission) {
    // Four quads on one spot; only the last drawn shows.
    struct Case {
        const char* what;
        DrawKey first, second;
        Color expected;  // first is red, second blue
    } cases[] = {
        {"same key: later submission on top", {1, 0, 0}, {1, 0, 0}, kBlue},
        {"higher layer wins", {3, 0, 0}, {1, 50, 0}, kRed},
        {"higher order wins", {1, 5, 0}, {1, 2, 0}, kRed},
        {"nearer depth wins", {1, 0, -1}, {1, 0, 0}, kRed},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame();
        auto quad = [&](Color col, DrawKey key) {
            Vertex q[4] = {{{-1, -1}, col, {0, 0}},
                           {{1, -1}, col, {1, 0}},
                           {{1, 1}, col, {1, 1}},
                           {{-1, 1}, col, {0, 1}}};
            renderer->DrawQuad(q, nullptr, key);
        };
        quad(kRed, c.first);
        quad(kBlue, c.second);
        renderer->Flush();
        EXPECT_TRUE(Near(At({0, 0}), c.expected)) << c.what;
    }
}

TEST_F(RenderScene, ImmediateModeUsesMatrixMaterialAndClampsUvs) {
    renderer->BeginFrame();
    auto mat = std::make_shared<Material>("Legacy Shaders/Transparent/VertexLit");
    mat->mainTexture = Texture::White();
    mat->SetColor("_Emission", kGreen);
    // Texture scale and offset push UVs outside [0, 1]; SDL would refuse them unclamped.
    mat->mainTextureScale = {0.5f, 1};
    mat->mainTextureOffset = {-0.5f, 0};
    renderer->SetPass(mat);
    renderer->PushMatrix();
    Affine shift;
    shift.t = {2, 3, 0};
    renderer->MultMatrix(shift);
    renderer->Begin(Renderer::Primitive::Triangles);
    renderer->TexCoord(0, 0), renderer->AddVertex(-0.5f, -0.5f);
    renderer->TexCoord(1, 0), renderer->AddVertex(0.5f, -0.5f);
    renderer->TexCoord(1, 1), renderer->AddVertex(0, 0.5f);
    renderer->End();
    renderer->PopMatrix();
    renderer->SetPass(nullptr);
    // A hairline after the pop is back at the origin.
    renderer->Begin(Renderer::Primitive::Lines);
    renderer->VertexColor(kRed);
    renderer->AddVertex(-1, 0);
    renderer->AddVertex(1, 0);
    renderer->End();
    renderer->Flush();
    EXPECT_TRUE(Near(At({2, 3}), kGreen)) << Describe(At({2, 3}));
    EXPECT_TRUE(Near(At({0, 0.3f}), kBg));  // the triangle moved away
    int red = 0;
    for (int y = 475; y < 485; ++y) red += Near(renderer->GetPixel(270, y), kRed, 0.3f);
    EXPECT_GE(red, 1);
    EXPECT_LE(red, 2);
    EXPECT_EQ(renderer->GetTriangleCount(), 3u);
}

TEST(WideWindow, WorldAndUiStayInsideTheViewAndOutOfTheBars) {
    // A window wider than the view letterboxes it; a sprite, a clipped stroke and a UI image all
    // reach far past the view's sides, yet the bars stay bare in the saved picture.
    AssetFolder assets;
    assets.WritePng("Tex/red", 100, 100, kRed);
    Scene scene;
    scene.AddService(std::make_unique<Resources>(std::vector<std::string>{assets.root.string()}));
    Renderer* renderer = scene.AddService(Renderer::CreateSoftware(1200, 960));
    ASSERT_NE(renderer, nullptr);
    const ScreenRect vp = renderer->GetCamera().GetViewport();
    ASSERT_EQ(vp.width, 540);
    ASSERT_EQ(vp.x, 330);
    GameObject* big = scene.CreateObject("Tex/red");
    big->transform.SetPosition({0, 5, 0});
    big->transform.SetLocalScale({40, 2, 1});
    big->AddComponent<SpriteRenderer>()->SetSpritePath("Tex/red");
    GameObject* canvas = scene.CreateObject("UI_Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* img = scene.CreateObject("band", canvas);
    img->transform.SetLocalPosition({0, -500, 0});
    img->AddComponent<RectTransform>()->size = {5000, 100};
    img->AddComponent<Image>()->color = kBlue;
    scene.Frame(1.0f / 60);
    // A stroke under a clip wider than the view (as a UI mask may be).
    renderer->SetClip(WorldRect{{-30, -2}, {30, 2}});
    renderer->Begin(Renderer::Primitive::Quads);
    renderer->VertexColor(kYellow);
    renderer->AddVertex(-25, 0.5f), renderer->AddVertex(25, 0.5f);
    renderer->AddVertex(25, -0.5f), renderer->AddVertex(-25, -0.5f);
    renderer->End();
    renderer->SetClip(std::nullopt);
    renderer->Flush();

    std::string file = (assets.root / "wide.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, 1200);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return Color::FromBytes(p[0], p[1], p[2]);
    };
    const int rows[] = {static_cast<int>(renderer->GetCamera().WorldToScreen({0, 5}).y),
                        static_cast<int>(renderer->GetCamera().WorldToScreen({0, 0}).y), 480 + 250};
    const Color inside[] = {kRed, kYellow, kBlue};
    for (int k = 0; k < 3; ++k) {
        const int y = rows[k];
        EXPECT_TRUE(Near(pixel(vp.x + 5, y), inside[k])) << "row " << k << " inside the view";
        EXPECT_TRUE(Near(pixel(vp.x + vp.width - 5, y), inside[k])) << "row " << k << " inside the view";
        for (int x : {0, vp.x - 1, vp.x + vp.width, 1199})
            EXPECT_TRUE(Near(pixel(x, y), renderer->barColor))
                << "row " << k << ": bar pixel " << x << " is " << Describe(pixel(x, y));
    }
    SDL_FreeSurface(shot);
}

TEST(SoftRaster, HalfTransparentTrianglesBlendOncePerPixelAcrossSeams) {
    // White at half alpha over black: a pixel on a shared edge blended twice comes out brighter,
    // a pixel owned by neither edge stays black (a crack).
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 1200, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
    auto white = Texture::MakeSolid(2, 2, 255, 255, 255);
    auto vtx = [](float x, float y) { return SDL_Vertex{{x, y}, {255, 255, 255, 128}, {0.5f, 0.5f}}; };
    struct Shape {
        const char* what;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        int area;  // pixels covered
    } shapes[] = {
        // Pixel centres lie exactly on the diagonal and on the inner edges.
        {"square cut along its diagonal",
         {vtx(10, 10), vtx(110, 10), vtx(110, 110), vtx(10, 110)},
         {0, 1, 2, 0, 2, 3},
         10000},
        {"square as four triangles around its centre",
         {vtx(120, 20), vtx(180, 20), vtx(180, 80), vtx(120, 80), vtx(150, 50)},
         {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0},
         3600},
        {"fan with a reversed winding",
         {vtx(20, 120), vtx(20, 180), vtx(80, 180), vtx(80, 120)},
         {0, 1, 2, 0, 2, 3},
         3600},
        // A stretched panel at full-canvas size: corners anywhere between pixels, a long
        // shallow diagonal, rows far from the left edge (-1: checked for cracks inside).
        {"off-grid wide quad with a long diagonal",
         {vtx(37.318f, 240.071f), vtx(1150.693f, 251.827f), vtx(1161.447f, 1030.939f),
          vtx(41.561f, 1012.183f)},
         {0, 1, 2, 0, 2, 3},
         -1},
    };
    // Inside the outline by more than a tenth of a pixel.
    auto inside = [](const std::vector<SDL_Vertex>& v, float x, float y) {
        for (size_t i = 0; i < v.size(); ++i) {
            const SDL_FPoint a = v[i].position, b = v[(i + 1) % v.size()].position;
            float len = std::hypot(b.x - a.x, b.y - a.y);
            if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0.1f * len) return false;
        }
        return true;
    };
    for (const Shape& sh : shapes) {
        SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, 0, 0, 0, 255));
        SDL_Rect clip{0, 0, 1200, 1200};
        SoftRaster::DrawTriangles(dst, clip, sh.v.data(), sh.idx.data(), static_cast<int>(sh.idx.size()),
                                  white->GetSurface());
        int covered = 0, wrong = 0, cracks = 0;
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 1200; ++x) {
                uint8_t r, g, b;
                SDL_GetRGB(static_cast<uint32_t*>(dst->pixels)[y * dst->pitch / 4 + x], dst->format, &r, &g,
                           &b);
                if (r == 0) {
                    cracks += sh.area < 0 && inside(sh.v, x + 0.5f, y + 0.5f);
                    continue;
                }
                ++covered;
                wrong += std::abs(r - 128) > 1;
            }
        if (sh.area >= 0) {
            EXPECT_EQ(covered, sh.area) << sh.what;
        }
        EXPECT_EQ(cracks, 0) << sh.what;
        EXPECT_EQ(wrong, 0) << sh.what;
    }
    SDL_FreeSurface(dst);
}

// What an opaque rectangle hides is not drawn: outside it the picture is the one drawn without it,
// inside it what it and the items after it make, over random fills, pictures and turned meshes
// (wholly hidden, half hidden, or clear of it).
TEST(SoftRaster, AnOpaqueRectangleHidesWhatLiesUnderItAndNothingElse) {
    std::mt19937 rng(7);
    auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto translucent = Texture::MakeSolid(8, 8, 200, 60, 30, 140);
    auto copied = Texture::MakeSolid(8, 8, 90, 200, 160, 120);
    auto opaque = Texture::MakeSolid(16, 16, 20, 120, 220);
    for (int scene = 0; scene < 20; ++scene) {
        struct Shape {
            std::vector<Vertex> v;
            std::vector<int> idx;
            std::shared_ptr<Texture> tex;
        };
        std::vector<Shape> before, after;
        auto quad = [&](float x, float y, float w, float h, Color c, std::shared_ptr<Texture> t) {
            return Shape{{{{x, y}, c, {0, 0}},
                          {{x + w, y}, c, {1, 0}},
                          {{x + w, y + h}, c, {1, 1}},
                          {{x, y + h}, c, {0, 1}}},
                         {0, 1, 2, 0, 2, 3},
                         std::move(t)};
        };
        auto randomShape = [&] {
            const Color c{u(0, 1), u(0, 1), u(0, 1), u(0.2f, 1)};
            const float x = u(-6, 4), y = u(-10, 8), w = u(0.5f, 6), h = u(0.5f, 6);
            switch (rng() % 4) {
                case 0:
                    return quad(x, y, w, h, c, nullptr);
                case 1: {
                    // Shaded corners: through the rasteriser, not a copy.
                    Shape q = quad(x, y, w, h, Color::White(), translucent);
                    q.v[2].color = c;
                    return q;
                }
                case 2:
                    // A tinted copy (a texture of its own: a plain quad after a shape of its
                    // texture joins that shape's triangles instead).
                    return quad(x, y, w, h, c, copied);
                default: {
                    const float a = u(0, 6.28f);
                    Shape m{{}, {0, 1, 2, 0, 2, 3, 0, 3, 4}, translucent};
                    for (int k = 0; k < 5; ++k)
                        m.v.push_back({{x + w * std::cos(a + k * 1.25f), y + w * std::sin(a + k * 1.25f)},
                                       c,
                                       {k * 0.2f, k * 0.25f}});
                    return m;
                }
            }
        };
        for (int i = 0; i < 8; ++i) before.push_back(randomShape());
        for (int i = 0; i < 2; ++i) after.push_back(randomShape());
        const float ox = u(-5, 0), oy = u(-8, 2), ow = u(2, 6), oh = u(2, 8);
        Shape cover = quad(ox, oy, ow, oh, Color::White(), opaque);
        auto picture = [&](bool under, bool withCover) {
            auto r = Renderer::CreateSoftware(108, 192);
            r->BeginFrame();
            DrawKey key{1, 0, 0};
            auto draw = [&](const Shape& sh) {
                r->DrawTriangles(sh.v, sh.idx, sh.tex, key);
                ++key.order;
            };
            if (under)
                for (const Shape& sh : before) draw(sh);
            if (withCover) draw(cover);
            for (const Shape& sh : after) draw(sh);
            r->Flush();
            int w = 0, h = 0;
            return r->ReadPixels(&w, &h);
        };
        const std::vector<uint8_t> all = picture(true, true), uncovered = picture(true, false),
                                   coverOnly = picture(false, true);
        // The cover's pixels: 10 per unit, the view's centre at (54, 96), y up; copied at whole pixels.
        const long x0 = std::lround(54 + ox * 10), x1 = std::lround(54 + (ox + ow) * 10),
                   y0 = std::lround(96 - (oy + oh) * 10), y1 = std::lround(96 - oy * 10);
        int wrong = 0, inside = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 108; ++x) {
                const size_t i = (static_cast<size_t>(y) * 108 + x) * 4;
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                inside += in;
                const std::vector<uint8_t>& expect = in ? coverOnly : uncovered;
                wrong += std::memcmp(&all[i], &expect[i], 4) != 0;
            }
        EXPECT_GT(inside, 0) << "scene " << scene;
        EXPECT_EQ(wrong, 0) << "scene " << scene;
    }
}

// A picture on an axis-aligned quad lands as SDL's copy of it would: snapped to whole pixels and
// pre-scaled, or at its own size where SDL puts a copy at a fractional corner; tinted, faded,
// opaque, and hanging off the target.
TEST(RendererTest, PicturesOnStraightQuadsLandAsSdlsCopies) {
    std::mt19937 rng(21);
    auto picture = [&](bool opaque) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ABGR8888);
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int i = 0; i < 24 * 16; ++i) {
            const uint32_t a = opaque ? 255 : rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 256;
            px[i] = (a << 24) | (rng() & 0xFFFFFFu);
        }
        return std::make_shared<Texture>(s);
    };
    const auto translucent = picture(false), opaque = picture(true);
    struct Case {
        const char* what;
        float x, y, w, h;  // screen pixels
        Color color;
        bool opaque;
    } cases[] = {
        // Own size: a hair over it, so that the corners' rounding keeps the size whole.
        {"pre-scaled", 10.3f, 20.2f, 30.3f, 17.7f, Color::White(), false},
        {"pre-scaled, tinted and faded", 40.6f, 100.5f, 50.0f, 41.0f, Color{0.9f, 0.3f, 0.6f, 0.55f}, false},
        {"own size at a fractional corner", 10.7f, 20.6f, 24.002f, 16.002f, Color::White(), false},
        {"own size, faded, off the top left", -5.3f, -7.8f, 24.002f, 16.002f, Color{1, 1, 1, 0.4f}, false},
        {"pre-scaled, off the bottom right", 95.2f, 180.4f, 30, 30, Color{0.2f, 1, 0.5f, 1}, false},
        {"opaque, tinted", 30.5f, 60.5f, 33, 19, Color{0.5f, 0.7f, 1, 1}, true},
        {"opaque, own size", 50.2f, 70.9f, 24.002f, 16.002f, Color::White(), true},
        // A hair under: SDL cuts the size to whole pixels and stretches the picture to it.
        {"a hair under its own size", 10.7f, 120.6f, 23.998f, 15.998f, Color{0.3f, 0.2f, 0.4f, 1}, false},
        {"a hair under its own height, faded", 60.5f, 150.5f, 24.002f, 15.998f, Color{1, 1, 1, 0.7f}, false},
        {"a hair under its own size, off the left", -3.3f, 40.2f, 23.998f, 16.002f, Color::White(), false},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Texture>& tex = c.opaque ? opaque : translucent;
        auto r = Renderer::CreateSoftware(108, 192);
        const Camera& cam = r->GetCamera();
        // Screen to world: 10 pixels per unit, the view's centre at (54, 96), y up.
        auto world = [](float sx, float sy) { return Vec2{(sx - 54) / 10, (96 - sy) / 10}; };
        const Vec2 tl = world(c.x, c.y), br = world(c.x + c.w, c.y + c.h);
        const Vertex v[4] = {{tl, c.color, {0, 1}},
                             {{br.x, tl.y}, c.color, {1, 1}},
                             {br, c.color, {1, 0}},
                             {{tl.x, br.y}, c.color, {0, 0}}};
        r->BeginFrame();
        r->DrawQuad(v, tex, DrawKey{});
        r->Flush();
        int w = 0, h = 0;
        const std::vector<uint8_t> got = r->ReadPixels(&w, &h);

        // The same copy through SDL's software renderer, placed by the same screen corners.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
        const SDL_Color bg{Color::ToByte(r->clearColor.r), Color::ToByte(r->clearColor.g),
                           Color::ToByte(r->clearColor.b), 255};
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderClear(sdl);
        const Vec2 a = cam.WorldToScreen(tl), b = cam.WorldToScreen(br);
        const SDL_Rect di{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                          static_cast<int>(std::lround(b.x)) - static_cast<int>(std::lround(a.x)),
                          static_cast<int>(std::lround(b.y)) - static_cast<int>(std::lround(a.y))};
        const bool scaled = di.w != tex->GetWidth() || di.h != tex->GetHeight();
        SDL_Texture* t = scaled ? tex->GetScaledFor(sdl, di.w, di.h) : tex->GetFor(sdl);
        ASSERT_NE(t, nullptr) << c.what;
        SDL_SetTextureColorMod(t, Color::ToByte(c.color.r), Color::ToByte(c.color.g),
                               Color::ToByte(c.color.b));
        SDL_SetTextureAlphaMod(t, Color::ToByte(c.color.a));
        SDL_SetTextureBlendMode(t, c.opaque && c.color.a == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_FRect at = scaled ? SDL_FRect{static_cast<float>(di.x), static_cast<float>(di.y),
                                                static_cast<float>(di.w), static_cast<float>(di.h)}
                                    : SDL_FRect{a.x, a.y, b.x - a.x, b.y - a.y};
        SDL_RenderCopyF(sdl, t, nullptr, &at);
        SDL_RenderFlush(sdl);
        std::vector<uint8_t> expect(got.size());
        SDL_ConvertPixels(108, 192, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch, SDL_PIXELFORMAT_ABGR8888,
                          expect.data(), 108 * 4);
        Texture::ForgetRenderer(sdl);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(s);
        ASSERT_EQ(got.size(), expect.size());
        int wrong = 0;
        for (size_t p = 0; p < got.size(); p += 4) wrong += std::memcmp(&got[p], &expect[p], 4) != 0;
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// Rows of a textured, tinted triangle at one texel per pixel: each pixel is its texel times the
// tint, over what lay there, with integer division, whatever the row's length and start (rows are
// blended several pixels at a time, the rest one by one).
TEST(SoftRaster, TintedRowsBlendEachTexelExactlyAtAnyLengthAndStart) {
    std::mt19937 rng(3);
    const int w = 67, h = 9;
    SDL_Surface* texSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* tp = static_cast<uint32_t*>(texSurface->pixels);
    for (int i = 0; i < w * h; ++i) {
        // Clear, solid and in-between texels, in runs and alone.
        const uint32_t a = rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 256;
        tp[i] = (a << 24) | (rng() & 0xFFFFFFu);
    }
    auto tex = std::make_shared<Texture>(texSurface);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 80, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Color tints[] = {
        {255, 255, 255, 255}, {200, 90, 255, 140}, {255, 255, 255, 3}, {0, 40, 255, 255}};
    for (const SDL_Color& c : tints)
        for (int x0 = 0; x0 < 5; ++x0)
            for (int len : {1, 3, 4, 5, 8, 13, w - x0}) {
                auto* dp = static_cast<uint32_t*>(dst->pixels);
                for (int i = 0; i < 80 * h; ++i) dp[i] = rng();
                std::vector<uint32_t> before(dp, dp + 80 * h);
                // Four triangles around a centre: a fan, not a quad copied by SDL.
                const float fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x0 + len), fh = h;
                const float u1 = static_cast<float>(len) / w;
                std::vector<SDL_Vertex> v = {{{fx0, 0}, c, {0, 0}},
                                             {{fx1, 0}, c, {u1, 0}},
                                             {{fx1, fh}, c, {u1, 1}},
                                             {{fx0, fh}, c, {0, 1}},
                                             {{(fx0 + fx1) / 2, fh / 2}, c, {u1 / 2, 0.5f}}};
                const int idx[] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
                SDL_Rect clip{0, 0, 80, h};
                SoftRaster::DrawTriangles(dst, clip, v.data(), idx, 12, tex->GetSurface());
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < 80; ++x) {
                        const uint32_t d = before[y * 80 + x];
                        uint32_t expect = d;
                        if (x >= x0 && x < x0 + len) {
                            const uint32_t t = tp[y * w + (x - x0)];
                            // Multipliers of 0..256, 256 for a full channel.
                            auto m = [](uint8_t v) { return static_cast<uint32_t>(v * 256 / 255); };
                            const uint32_t sa = ((t >> 24) * m(c.a)) >> 8, k = 255 - sa;
                            const uint32_t sr = ((t & 0xFF) * m(c.r)) >> 8,
                                           sg = (((t >> 8) & 0xFF) * m(c.g)) >> 8,
                                           sb = (((t >> 16) & 0xFF) * m(c.b)) >> 8;
                            const uint32_t oa = sa + ((d >> 24) * k) / 255,
                                           orr = (sr * sa + ((d >> 16) & 0xFF) * k) / 255,
                                           og = (sg * sa + ((d >> 8) & 0xFF) * k) / 255,
                                           ob = (sb * sa + (d & 0xFF) * k) / 255;
                            expect = (oa << 24) | (orr << 16) | (og << 8) | ob;
                        }
                        wrong += dp[y * 80 + x] != expect;
                    }
                EXPECT_EQ(wrong, 0) << "tint " << int(c.r) << "," << int(c.g) << "," << int(c.b) << ","
                                    << int(c.a) << " start " << x0 << " length " << len;
            }
    SDL_FreeSurface(dst);
}

// A renderer copies back the pixels of the leading items that stayed as they were: frame after
// frame, with one thing changed each time (an item moved, recoloured, added or taken away, an
// opaque cover that hides more, the camera or the clear colour), or nothing, its picture is the one
// a fresh renderer draws.
TEST(RendererTest, FramesDrawnOverKeptLeadingItemsMatchAFreshDraw) {
    std::mt19937 rng(11);
    auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<std::shared_ptr<Texture>> textures = {nullptr, Texture::MakeSolid(8, 8, 200, 60, 30, 140),
                                                      Texture::MakeSolid(16, 16, 20, 120, 220)};
    struct Shape {
        Vertex v[4];
        int tex;
        bool shaded;  // one corner recoloured: through the rasteriser instead of a copy
    };
    auto randomShape = [&] {
        const Color c{u(0, 1), u(0, 1), u(0, 1), rng() % 3 ? u(0.2f, 1) : 1};
        const float x = u(-6, 4), y = u(-10, 8), w = u(0.5f, 6), h = u(0.5f, 6);
        Shape s{{{{x, y}, c, {0, 0}},
                 {{x + w, y}, c, {1, 0}},
                 {{x + w, y + h}, c, {1, 1}},
                 {{x, y + h}, c, {0, 1}}},
                static_cast<int>(rng() % 3),
                rng() % 2 == 0};
        if (s.shaded) s.v[2].color = Color{u(0, 1), u(0, 1), u(0, 1), 1};
        return s;
    };
    std::vector<Shape> shapes;
    for (int i = 0; i < 10; ++i) shapes.push_back(randomShape());
    Vec2 cameraAt{0, 0};
    Color clear = Color::FromBytes(0x8F, 0xD8, 0xF8);
    auto draw = [&](Renderer& r) {
        r.GetCamera().position = cameraAt;
        r.clearColor = clear;
        r.BeginFrame();
        DrawKey key{1, 0, 0};
        for (const Shape& sh : shapes) {
            r.DrawQuad(sh.v, textures[sh.tex], key);
            ++key.order;
        }
        r.Flush();
        int w = 0, h = 0;
        return r.ReadPixels(&w, &h);
    };
    auto kept = Renderer::CreateSoftware(108, 192);
    for (int frame = 0; frame < 120; ++frame) {
        const size_t i = rng() % shapes.size();
        switch (rng() % 8) {
            case 0:
            case 1:
                for (Vertex& v : shapes[i].v) v.position = v.position + Vec2{0.3f, -0.2f};
                break;
            case 2:
                for (Vertex& v : shapes[i].v) v.color.a = u(0.2f, 1);
                break;
            case 3:
                if (shapes.size() < 14)
                    shapes.insert(shapes.begin() + static_cast<std::ptrdiff_t>(i), randomShape());
                break;
            case 4:
                if (shapes.size() > 3) shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case 5: {
                // An opaque cover late in the list hides more of what comes before it.
                Shape cover = randomShape();
                cover.tex = 2, cover.shaded = false;
                for (Vertex& v : cover.v) v.color = Color::White();
                shapes.push_back(cover);
                break;
            }
            case 6:
                if (frame % 3 == 0)
                    cameraAt = cameraAt + Vec2{0.1f, 0};
                else
                    clear = Color{u(0, 1), u(0, 1), u(0, 1), 1};
                break;
            default:
                break;  // the same frame again
        }
        auto fresh = Renderer::CreateSoftware(108, 192);
        const std::vector<uint8_t> expect = draw(*fresh), got = draw(*kept);
        ASSERT_EQ(got.size(), expect.size());
        int wrong = 0;
        for (size_t p = 0; p < got.size(); p += 4) wrong += std::memcmp(&got[p], &expect[p], 4) != 0;
        ASSERT_EQ(wrong, 0) << "frame " << frame;
    }
}

// A PNG is decoded when first drawn: its size is known at once; a file whose pixels turn out
// broken draws as nothing, once logged.
TEST(TextureTest, PngPixelsAreDecodedOnFirstUse) {
    // Own folder: other build trees run this test at the same time.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pf-texture-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(src, nullptr, SDL_MapRGBA(src->format, 10, 200, 30, 255));
    const std::string good = (dir / "good.png").string(), cut = (dir / "cut.png").string();
    ASSERT_EQ(IMG_SavePNG(src, good.c_str()), 0);
    SDL_FreeSurface(src);
    {
        std::string bytes(std::filesystem::file_size(good), '\0');
        FILE* f = std::fopen(good.c_str(), "rb");
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        f = std::fopen(cut.c_str(), "wb");
        std::fwrite(bytes.data(), 1, 40, f);  // the header and no pixels
        std::fclose(f);
    }

    auto t = Texture::LoadFile(good);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->IsDecoded());
    EXPECT_EQ(t->GetWidth(), 6);
    EXPECT_EQ(t->GetHeight(), 4);
    SDL_Surface* px = t->GetSurface();
    ASSERT_NE(px, nullptr);
    EXPECT_TRUE(t->IsDecoded());
    uint8_t r, g, b, a;
    SDL_GetRGBA(static_cast<uint32_t*>(px->pixels)[0], px->format, &r, &g, &b, &a);
    EXPECT_EQ(g, 200);

    LogCapture log;
    auto broken = Texture::LoadFile(cut);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetSurface(), nullptr);
    EXPECT_EQ(broken->GetSurface(), nullptr);
    EXPECT_EQ(log.Count("cannot be decoded"), 1u);
    EXPECT_EQ(Texture::LoadFile((dir / "absent.png").string()), nullptr);

    // The size limit is judged from the header, before any pixels are decoded.
    auto withSize = [&](const char* name, uint32_t w, uint32_t h) {
        std::string bytes(40, '\0');
        FILE* f = std::fopen(cut.c_str(), "rb");
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        const std::string file = (dir / name).string();
        f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return file;
    };
    const int refusedBefore = Texture::GetOversizeCount();
    auto atLimit = Texture::LoadFile(withSize("limit.png", 8192, 8192));
    ASSERT_NE(atLimit, nullptr);
    EXPECT_EQ(atLimit->GetWidth(), 8192);
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{8193, 8}, {8, 16000}, {0x80000000u, 1}}) {
        const std::string file = withSize("huge.png", w, h);
        EXPECT_EQ(Texture::LoadFile(file), nullptr) << w << "x" << h;
        EXPECT_TRUE(log.Contains(file + " is " + std::to_string(w) + "x" + std::to_string(h) + ", larger"));
    }
    EXPECT_EQ(Texture::GetOversizeCount(), refusedBefore + 3);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderScene, MissingPicturesDrawNothingAndTemplatesLoadRenderers) {
    RegisterRenderComponents();
    auto c = ComponentRegistry::Instance().Create("SpriteRenderer");
    ASSERT_NE(c, nullptr);
    JsonValue settings = *ParseJson(
        R"({"sprite":"Tex/red","color":[1,1,1,0.5],"sortingLayerName":"Nope","sortingOrder":7,"flipX":true})");
    LoadContext context;
    c->Load(settings, context);
    auto* sr = static_cast<SpriteRenderer*>(c.get());
    EXPECT_EQ(sr->GetSortingLayerName(), "Default");
    ASSERT_EQ(context.Warnings().size(), 1u);
    EXPECT_NE(context.Warnings()[0].find("sortingLayerName: unknown name 'Nope'"), std::string::npos);
    EXPECT_EQ(sr->GetSortingOrder(), 7);
    EXPECT_TRUE(sr->flipX);
    GameObject* o = scene.CreateObject("from data");
    sr = static_cast<SpriteRenderer*>(o->AddComponent(std::move(c)));
    ASSERT_NE(sr->GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(sr->GetSprite()->GetWorldSize().x, 1.0f);
    // A missing picture is logged once however often it is asked for; a damaged one with the loader's reason.
    std::ofstream(assets.root / "Tex/broken.png") << "not a picture";
    LogCapture log;
    Log::SetQuiet(true);
    for (const char* path : {"Tex/none", "Tex/none", "Tex/broken"})
        scene.CreateObject("missing")->AddComponent<SpriteRenderer>()->SetSpritePath(path);
    scene.Frame(1.0f / 60);
    scene.Frame(1.0f / 60);
    Log::SetQuiet(false);
    EXPECT_EQ(log.Count("no picture 'Tex/none'"), 1u) << testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Count("broken.png' cannot be read: "), 1u) << testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Lines().size(), 2u) << testing::PrintToString(log.Texts());
    EXPECT_EQ(renderer->GetItemCount(), 1u);
    // Half-transparent red over the dark background.
    Color px = At({0, 0});
    EXPECT_NEAR(px.r, 0.55f, 0.03f);
    EXPECT_NEAR(px.g, 0.05f, 0.03f);
}

TEST_F(RenderScene, ASpriteRenderersOwnMaterialTintsItAndACopyStartsWithoutOne) {
    GameObject* sky = AddSprite("Tex/red", {0, 0}, "Default", 0);
    auto* sr = sky->GetComponent<SpriteRenderer>();
    EXPECT_FALSE(sr->HasMaterial());
    // "_TintColor" counts twice: mid grey leaves the sprite as it is, a quarter alpha half-fades it.
    struct Case {
        Color tint;
        Color expected;
    } cases[] = {{{0.5f, 0.5f, 0.5f, 0.5f}, kRed},
                 {{0.5f, 0.5f, 0.5f, 0.25f}, {0.55f, 0.05f, 0.05f, 1}},
                 {{0.5f, 0.5f, 0.5f, 0}, kBg}};
    for (const Case& c : cases) {
        sr->GetMaterial()->SetColor("_TintColor", c.tint);
        scene.Frame(1.0f / 60);
        EXPECT_TRUE(Near(At({0, 0}), c.expected)) << "alpha " << c.tint.a << ": got " << Describe(At({0, 0}));
    }
    GameObject* copy = scene.Instantiate(*sky);
    copy->transform.SetPosition({3, 0, 0});
    EXPECT_FALSE(copy->GetComponent<SpriteRenderer>()->HasMaterial()) << "a copy must not share the material";
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(Near(At({3, 0}), kRed));
}

// A picture from a file that is not drawn for two frames gives its pixels back and reads them
// again on its next use; one drawn lately, or one with no file behind it, keeps them.
TEST(TextureTest, IdlePicturesFromFilesGiveTheirPixelsBack) {
    AssetFolder assets;
    assets.WritePng("Tex/idle", 6, 4, kGreen);
    auto file = Texture::LoadFile((assets.root / "Tex/idle.png").string());
    auto solid = Texture::MakeSolid(4, 4, 1, 2, 3);
    ASSERT_TRUE(file && file->GetSurface() && solid->GetSurface());
    Texture::NextDrawFrame();
    EXPECT_FALSE(file->UnloadIfIdle());  // asked for in the last frame
    Texture::NextDrawFrame();
    Texture::NextDrawFrame();
    EXPECT_TRUE(file->UnloadIfIdle());
    EXPECT_FALSE(file->IsDecoded());
    EXPECT_FALSE(solid->UnloadIfIdle());
    EXPECT_NE(solid->GetSurface(), nullptr);
    SDL_Surface* again = file->GetSurface();
    ASSERT_NE(again, nullptr);
    uint8_t r, g, b, a;
    SDL_GetRGBA(static_cast<const uint32_t*>(again->pixels)[0], again->format, &r, &g, &b, &a);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(file->IsOpaque());
}

// A large picture drawn only through a pre-scaled copy (a background at the window's size) gives up
// its full-size pixels after half a second and keeps drawing; one still drawn is never unloaded.
TEST(TextureTest, LargePicturesDrawnOnlyScaledGiveUpTheirFullPixels) {
    AssetFolder assets;
    assets.WritePng("Tex/large", 1024, 300, kGreen);
    assets.WritePng("Tex/small", 64, 64, kGreen);
    auto large = Texture::LoadFile((assets.root / "Tex/large.png").string());
    auto small = Texture::LoadFile((assets.root / "Tex/small.png").string());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(large && small && r);
    SDL_Texture* copy = large->GetScaledFor(r, 512, 150);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(small->GetScaledFor(r, 32, 32), nullptr);
    for (int f = 0; f < 40; ++f) {
        Texture::NextDrawFrame();
        EXPECT_EQ(large->GetScaledFor(r, 512, 150), copy);
        small->GetScaledFor(r, 32, 32);
        EXPECT_FALSE(large->UnloadIfIdle()) << "frame " << f;
        EXPECT_EQ(large->DropPixelsIfOnlyScaled(), f == 29) << "frame " << f;
        EXPECT_FALSE(small->DropPixelsIfOnlyScaled());
    }
    EXPECT_FALSE(large->IsDecoded());
    EXPECT_TRUE(large->IsOpaque());
    // A new size reads the file again.
    ASSERT_NE(large->GetScaledFor(r, 256, 75), nullptr);
    EXPECT_TRUE(large->IsDecoded());
    uint8_t cr, cg, cb, ca;
    SDL_Surface* again = large->GetSurface();
    SDL_GetRGBA(static_cast<const uint32_t*>(again->pixels)[0], again->format, &cr, &cg, &cb, &ca);
    EXPECT_EQ(cg, 255);
    Texture::ForgetRenderer(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A cleared level's pictures go once nothing holds them, two frames on (the destroyed objects and
// the renderer's last frame let go first); pictures still shown stay.
TEST(TextureCacheTest, ReleasesOnlyPicturesNothingElseHolds) {
    Scene scene;
    TextureCache& cache = TextureCache::Of(scene);
    for (const char* p : {"a", "b", "c", "d"}) cache.Put(p, Texture::MakeSolid(2, 2, 1, 2, 3));
    std::shared_ptr<Texture> a = cache.LoadTexture("a");
    std::shared_ptr<Sprite> b = cache.LoadSprite("b");
    cache.LoadSprite("c");  // a sprite only the cache holds
    cache.ReleaseUnusedSoon();
    scene.Frame(1.0f / 60);
    EXPECT_NE(cache.LoadTexture("d"), nullptr);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(cache.LoadTexture("a"), a);
    EXPECT_EQ(cache.LoadSprite("b"), b);
    // No resources behind this cache: what was released cannot be read again.
    EXPECT_EQ(cache.LoadTexture("c"), nullptr);
    EXPECT_EQ(cache.LoadTexture("d"), nullptr);
    EXPECT_EQ(cache.ReleaseUnused(), 0u);
}

}  // namespace
}  // namespace engine
