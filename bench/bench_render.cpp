// bench_render: one rendered frame in the software renderer (540 x 960) of a scene with 100
// textured mesh pieces and a full UI canvas (panel, 30 buttons with labels, filled bars, icons),
// drawn in full and drawn again unchanged.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// A plank piece: a 1.6 x 0.4 rectangle with a notch, 10 vertices, fan-free triangles.
std::shared_ptr<Mesh> MakePiece() {
    auto m = std::make_shared<Mesh>();
    const float xs[] = {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f};
    for (float x : xs) m->vertices.push_back({x, -0.2f, 0});
    for (float x : xs) m->vertices.push_back({x, 0.2f, 0});
    for (const Vec3& v : m->vertices) m->uv.push_back({(v.x + 0.8f) / 1.6f, (v.y + 0.2f) / 0.4f});
    for (int i = 0; i < 4; ++i) m->triangles.insert(m->triangles.end(), {i, i + 1, i + 6, i, i + 6, i + 5});
    return m;
}

void BuildScene(Scene& scene) {
    auto wood = std::make_shared<Material>("Sprites/Default");
    wood->mainTexture = Texture::MakeSolid(256, 64, 0xD9, 0x92, 0x4C);
    auto piece = MakePiece();
    GameObject* bg = scene.CreateObject("bg");
    auto* bgr = bg->AddComponent<SpriteRenderer>();
    bgr->SetSprite(std::make_shared<Sprite>(Texture::MakeSolid(1080, 1920, 0x8F, 0xD8, 0xF8),
                                            PixelRect{0, 0, 1080, 1920}));
    bgr->SetSortingLayerName("Background");
    for (int i = 0; i < 100; ++i) {
        GameObject* o = scene.CreateObject("piece");
        o->transform.SetPosition({-4.5f + (i % 10) * 1.0f, -7.0f + (i / 10) * 1.2f, 0});
        o->transform.SetEulerAngles({0, 0, i * 7.0f});
        o->AddComponent<MeshFilter>()->SetMesh(piece);
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->SetMaterial(wood);
        mr->SetSortingLayerName("Plank");
    }
    GameObject* canvas = scene.CreateObject("UI_Canvas");
    canvas->AddComponent<Canvas>();
    auto node = [&](GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = scene.CreateObject("node", parent);
        o->transform.SetLocalPosition({pos.x, pos.y, 0});
        o->AddComponent<RectTransform>()->size = size;
        return o;
    };
    auto panelTex = Sprite::FromTexture(Texture::MakeSolid(64, 64, 255, 255, 255));
    Image* overlay = node(canvas, {0, 0}, {1080, 1920})->AddComponent<Image>();
    overlay->color = {0, 0, 0, 0.3f};
    overlay->raycastTarget = false;
    Image* panel = node(canvas, {0, 0}, {900, 1400})->AddComponent<Image>();
    panel->SetSprite(panelTex);
    for (int i = 0; i < 30; ++i) {
        GameObject* b =
            node(panel->GetGameObject(), {-300.0f + (i % 5) * 150, 500.0f - (i / 5) * 170}, {130, 130});
        b->AddComponent<Image>()->SetSprite(panelTex);
        b->AddComponent<Button>();
        Text* t = node(b, {0, 0}, {130, 130})->AddComponent<Text>();
        t->SetText(std::to_string(i + 1));
        t->SetFontSize(48);
        t->alignment = Text::Anchor::MiddleCenter;
        t->color = {0.23f, 0.17f, 0.31f, 1};
    }
    for (int i = 0; i < 3; ++i) {
        Image* bar = node(canvas, {0, -600.0f - i * 60}, {700, 40})->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->fillMethod = i == 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
        bar->SetFillAmount(0.3f * (i + 1));
    }
    Text* title = node(canvas, {0, 850}, {1000, 120})->AddComponent<Text>();
    title->SetText("Level 12");
    title->SetFontSize(90);
    title->alignment = Text::Anchor::MiddleCenter;
}

// Frames of the scene: the draw items collected and sorted only (no pixels, to split the frame's
// cost), drawn in full, or drawn again unchanged (the kept picture copied back).
enum class Draw { None, Full, Unchanged };
void Frames(benchmark::State& state, Draw draw) {
    Scene scene;
    Renderer* r = scene.AddService(Renderer::CreateSoftware(540, 960));
    BuildScene(scene);
    scene.Frame(1.0f / 60);  // first frame renders the labels and uploads textures
    for (auto _ : state) {
        r->BeginFrame();
        scene.RunRender(*r);
        if (draw != Draw::None) {
            r->Flush();
            if (draw == Draw::Full) r->Invalidate();  // every item drawn, none copied back
            r->Rasterize();  // software renderers draw lazily; the benchmark wants the pixels
        }
        benchmark::DoNotOptimize(r->GetItemCount());
    }
    state.counters["items"] = static_cast<double>(r->GetItemCount());
    state.counters["triangles"] = static_cast<double>(r->GetTriangleCount());
}

void BM_RenderFrame(benchmark::State& state) { Frames(state, Draw::Full); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);
void BM_RenderFrameUnchanged(benchmark::State& state) { Frames(state, Draw::Unchanged); }
BENCHMARK(BM_RenderFrameUnchanged)->Unit(benchmark::kMicrosecond);
void BM_CollectOnly(benchmark::State& state) { Frames(state, Draw::None); }
BENCHMARK(BM_CollectOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
