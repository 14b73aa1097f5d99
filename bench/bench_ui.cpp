// bench_ui: the interface of the main scene, headless at 540 x 960 as in the budgets.
//   BM_UiBuildFromData      the nine panel templates parsed and built (cold template cache)
//   BM_UiCreate             the built canvas added to a scene: every widget wakes, pictures load
//                           (cold texture cache), the controller on the canvas makes its lookups
//   BM_WidgetMapLookups     the controller's path lookups alone (every widget of the map)
//   BM_SwapSpriteLoads      the 23 pictures the panels swap (skins and backgrounds), cold cache
//   BM_IdleMenuFrame        one frame of the entrance panel with nothing happening, drawn
//   BM_LevelFrame/ui:0|1    one frame of level 1 without and with the HUD drawn over it
//   BM_LotteryCoinsFrame    the heaviest lottery frame: all nine chests open at once, every coin
//                           of every burst in flight, their clouds playing
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "base/Log.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "core/GameStartup.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiComponents.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"

namespace {

// A fresh game: the bus, the start-up table and the root's singleton start over.
std::unique_ptr<engine::App> NewApp(bool loadScene = true) {
    EventUtil::Clear();
    GameStartup::ClearForTests();
    GameRoot::ResetForTests();
    engine::AppOptions o;
    o.headless = true;
    auto app = std::make_unique<engine::App>(o);
    GameSetup::InstallServices(*app, std::make_unique<engine::MemoryPrefsStore>());
    if (loadScene && !app->LoadScene()) return nullptr;
    return app;
}

// The canvas part of the main scene, built from its data.
std::unique_ptr<engine::GameObject> BuildCanvas(engine::Resources& res) {
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    if (!res.LoadScene("main", roots, nullptr)) return nullptr;
    for (auto& r : roots)
        if (r->GetName() == "UI_Canvas") return std::move(r);
    return nullptr;
}

// Paths of every widget the controller looks up, relative to the canvas.
std::vector<std::string> WidgetPaths(const engine::GameObject& canvas) {
    std::vector<std::string> out;
    std::vector<std::pair<const engine::GameObject*, std::string>> todo{{&canvas, ""}};
    while (!todo.empty()) {
        auto [o, path] = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < o->GetChildCount(); ++i) {
            const engine::GameObject* c = o->GetChild(i);
            std::string p = path.empty() ? c->GetName() : path + "/" + c->GetName();
            out.push_back(p);
            todo.push_back({c, p});
        }
    }
    return out;
}

void BM_UiBuildFromData(benchmark::State& state) {
    for (auto _ : state) {
        engine::Resources res(engine::Resources::DefaultRoots());
        auto canvas = BuildCanvas(res);
        if (!canvas) state.SkipWithError("no UI_Canvas in the main scene");
        benchmark::DoNotOptimize(canvas.get());
    }
}
BENCHMARK(BM_UiBuildFromData)->Unit(benchmark::kMillisecond);

void BM_UiCreate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = NewApp(false);
        auto canvas = BuildCanvas(app->GetResources());
        if (!canvas) state.SkipWithError("no UI_Canvas in the main scene");
        state.ResumeTiming();
        app->GetScene().AddRoot(std::move(canvas));
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UiCreate)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WidgetMapLookups(benchmark::State& state) {
    engine::Resources res(engine::Resources::DefaultRoots());
    auto canvas = BuildCanvas(res);
    if (!canvas) {
        state.SkipWithError("no UI_Canvas in the main scene");
        return;
    }
    const std::vector<std::string> paths = WidgetPaths(*canvas);
    for (auto _ : state)
        for (const std::string& p : paths) benchmark::DoNotOptimize(canvas->Find(p));
    state.counters["paths"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_WidgetMapLookups)->Unit(benchmark::kMicrosecond);

void BM_SwapSpriteLoads(benchmark::State& state) {
    engine::Resources res(engine::Resources::DefaultRoots());
    std::vector<std::string> paths;
    for (int n = 1; n <= 6; ++n)
        for (int k = 1; k <= 3; ++k)
            paths.push_back("Sprites/SkinPanel/" + std::to_string(n) + "_" + std::to_string(k));
    for (int n = 1; n <= 5; ++n) paths.push_back("Sprites/PlayInterfacePanel/bg" + std::to_string(n));
    for (auto _ : state) {
        engine::TextureCache cache(&res);
        for (const std::string& p : paths)
            if (!cache.LoadSprite(p)) state.SkipWithError(("missing picture " + p).c_str());
    }
    state.counters["sprites"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_SwapSpriteLoads)->Unit(benchmark::kMillisecond);

// Only the named panels shown, at full scale.
void Show(engine::Scene& scene, std::initializer_list<const char*> panels) {
    engine::GameObject* canvas = scene.Find("UI_Canvas");
    for (size_t i = 0; canvas && i < canvas->GetChildCount(); ++i) {
        engine::GameObject* p = canvas->GetChild(i);
        bool on = false;
        for (const char* n : panels) on = on || p->GetName() == n;
        p->transform.SetLocalScale({1, 1, 1});
        p->SetActive(on);
    }
}

void DrawnFrame(engine::App& app) {
    app.StepFrame();
    if (auto* r = app.GetScene().GetService<engine::Renderer>()) r->Rasterize();
}

// The game past its loading screen, or nullptr (the run skipped) when the scene does not load.
std::unique_ptr<engine::App> PastLoading(benchmark::State& state) {
    auto app = NewApp();
    if (!app) {
        state.SkipWithError("the main scene does not load");
        return nullptr;
    }
    for (int f = 0; f < 300; ++f) app->StepFrame();
    return app;
}

void BM_IdleMenuFrame(benchmark::State& state) {
    auto app = PastLoading(state);
    if (!app) return;
    Show(app->GetScene(), {"EntrancePanel"});
    for (auto _ : state) DrawnFrame(*app);
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    auto app = PastLoading(state);
    if (!app) return;
    if (LevelManager* lm = LevelManager::GetInstance()) lm->CreateLevel(false);
    Show(app->GetScene(), {"PlayInterfacePanel"});
    if (!state.range(0)) {
        // The level alone: the HUD's widgets off, its background (behind the level) kept.
        engine::GameObject* hud = app->GetScene().Find("UI_Canvas/PlayInterfacePanel");
        for (size_t i = 0; i < hud->GetChildCount(); ++i)
            if (hud->GetChild(i)->GetName() != "bg") hud->GetChild(i)->SetActive(false);
    }
    for (int f = 0; f < 60; ++f) app->StepFrame();  // the level settles
    for (auto _ : state) DrawnFrame(*app);
}
BENCHMARK(BM_LevelFrame)->ArgName("ui")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LotteryCoinsFrame(benchmark::State& state) {
    auto app = PastLoading(state);
    if (!app) return;
    // The level-complete panel is off while the opaque lottery covers it, as in the game.
    Show(app->GetScene(), {"LotteryPanel"});
    UIEvent* ui = app->GetScene().FindComponent<UIEvent>();
    engine::GameObject* chests = app->GetScene().Find("UI_Canvas/LotteryPanel/boxContent");
    if (!ui || !chests) {
        state.SkipWithError("no lottery panel");
        return;
    }
    // Every chest opens after its 0.5 s spin; the first coin lands 0.8 s after that, so the 40
    // frames after the spin have every coin in the air.
    auto burst = [&] {
        ui->InitLotteryPanel();
        for (size_t i = 0; i < chests->GetChildCount(); ++i) ui->LotteryAnim(static_cast<int>(i), 0, 300);
        for (int f = 0; f < 32; ++f) app->StepFrame();
    };
    // One burst drawn untimed first: its pictures decoded and scaled once, as after the first chest
    // a player opens; the frames measured are the steady ones.
    burst();
    for (int f = 0; f < 40; ++f) DrawnFrame(*app);
    int inFlight = 0;
    for (auto _ : state) {
        if (inFlight == 0) {
            state.PauseTiming();
            burst();
            inFlight = 40;
            state.ResumeTiming();
        }
        DrawnFrame(*app);
        --inFlight;
    }
}
BENCHMARK(BM_LotteryCoinsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    GameSetup::RegisterComponents();
    // Data is built before any app installs its platform (which registers these too).
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
