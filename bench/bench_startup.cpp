// Start-up: from nothing to the first drawn frame of the game's main scene (services, scene
// load, start-up table, first frame, pixels), headless, as the executable does it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/render/Renderer.h"

namespace {

void BM_StartToFirstDrawnFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    GameSetup::RegisterComponents();
    for (auto _ : state) {
        ProcessState::Reset();
        engine::AppOptions options;
        options.headless = true;
        engine::App app(options);
        GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>());
        if (!app.LoadScene()) state.SkipWithError("the main scene does not load");
        app.StepFrame();
        if (auto* r = app.GetScene().GetService<engine::Renderer>()) r->Rasterize();
        benchmark::ClobberMemory();
    }
    Log::SetQuiet(false);
}
BENCHMARK(BM_StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
