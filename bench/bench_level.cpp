// bench_level: whole levels played headless from their stored solutions, as `plankfall --level N
// --headless --input` plays them (logic, physics, tweens and drawing): simulated frames per second
// of wall-clock time, and the worst single frame after start-up. Each play runs in a forked child
// so it starts from a fresh game, as the stored solution expects.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "engine/app/App.h"
#include "engine/prefs/MemoryPrefsStore.h"

namespace {
struct PlayTimes {
    double startupSeconds = 0;  // frame 0: start-up and building the level
    double playSeconds = 0;     // every later frame
    double worstFrame = 0;
    int64_t frames = 0;
    bool won = false;
};

PlayTimes PlayInThisProcess(int level) {
    PlayTimes t;
    GameSetup::RegisterComponents();
    engine::AppOptions o;
    o.headless = true;
    o.level = level;
    o.inputFile = std::string(PF_ASSETS_SRC) + "/solutions/level" + std::to_string(level) + ".json";
    engine::App app(o);
    Log::SetQuiet(true);
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>()) ||
        !app.LoadInputScript() || !app.LoadScene())
        return t;
    LevelRunner runner(app, level);
    using Clock = std::chrono::steady_clock;
    while (!runner.IsWon() && app.GetFramesRun() < 1200) {
        auto t0 = Clock::now();
        app.StepFrame();
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        if (app.GetFramesRun() == 1) {
            t.startupSeconds = dt;
            continue;
        }
        t.playSeconds += dt;
        t.worstFrame = std::max(t.worstFrame, dt);
        ++t.frames;
    }
    t.won = runner.IsWon();
    return t;
}

bool PlayInChild(int level, PlayTimes& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PlayTimes t = PlayInThisProcess(level);
        ssize_t w = write(fds[1], &t, sizeof t);
        _exit(w == ssize_t(sizeof t) ? 0 : 1);
    }
    close(fds[1]);
    bool ok = pid > 0 && read(fds[0], &out, sizeof out) == ssize_t(sizeof out);
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return ok;
}

void BM_PlayLevelFromSolution(benchmark::State& state) {
    const int level = int(state.range(0));
    double play = 0, worst = 0, startup = 0;
    int64_t frames = 0, wins = 0, runs = 0;
    for (auto _ : state) {
        PlayTimes t;
        if (!PlayInChild(level, t)) {
            state.SkipWithError("the play did not finish");
            return;
        }
        play += t.playSeconds;
        startup = std::max(startup, t.startupSeconds);
        worst = std::max(worst, t.worstFrame);
        frames += t.frames;
        wins += t.won;
        ++runs;
    }
    state.counters["sim_fps"] = play > 0 ? double(frames) / play : 0;
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["startup_ms"] = startup * 1000;
    state.counters["frames"] = runs ? double(frames) / double(runs) : 0;
    state.counters["won"] = runs ? double(wins) / double(runs) : 0;
}
BENCHMARK(BM_PlayLevelFromSolution)
    ->Arg(1)
    ->Arg(11)
    ->Arg(16)
    ->Arg(21)
    ->Arg(30)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
