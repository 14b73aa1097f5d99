// LevelSolver: fork-per-trial search, difficulty sampling and the solution file.
#include "LevelSolver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "level/LevelManager.h"

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
}  // namespace

bool LevelSolver::Better(const SolverResult& a, const SolverResult& b) {
    if (a.won != b.won) return a.won;
    if (a.won) {
        if (a.stars != b.stars) return a.stars > b.stars;
        if (a.slicesSpent != b.slicesSpent) return a.slicesSpent < b.slicesSpent;
        return a.winFrame < b.winFrame;
    }
    return a.minDistance < b.minDistance;
}

std::vector<SolverStroke> LevelSolver::Mutate(const SolverResult& base, uint64_t seed) const {
    std::mt19937_64 rng(seed);
    std::normal_distribution<float> n01(0, 1);
    std::vector<SolverStroke> out(base.strokes, base.strokes + base.strokeCount);
    if (out.empty()) return out;
    // Move one stroke (sometimes all): slide it, turn it about its middle, shift its time.
    size_t only = size_t(rng() % out.size());
    bool all = rng() % 4 == 0;
    float scale = (rng() % 3 == 0) ? 3.0f : 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!all && i != only) continue;
        SolverStroke& s = out[i];
        float mx = (s.ax + s.bx) / 2.0f + n01(rng) * 12 * scale,
              my = (s.ay + s.by) / 2.0f + n01(rng) * 12 * scale;
        float dx = (s.bx - s.ax) / 2.0f, dy = (s.by - s.ay) / 2.0f;
        float t = n01(rng) * 0.08f * scale, c = std::cos(t), sn = std::sin(t);
        float rx = dx * c - dy * sn, ry = dx * sn + dy * c;
        s.ax = int32_t(std::lround(mx - rx));
        s.ay = int32_t(std::lround(my - ry));
        s.bx = int32_t(std::lround(mx + rx));
        s.by = int32_t(std::lround(my + ry));
        s.frame = std::max(1, s.frame + int32_t(std::lround(n01(rng) * 4 * scale)));
        // Strokes stay on the screen, as a finger would.
        s.ax = std::clamp(s.ax, 0, 1079);
        s.bx = std::clamp(s.bx, 0, 1079);
        s.ay = std::clamp(s.ay, 0, 1919);
        s.by = std::clamp(s.by, 0, 1919);
    }
    std::sort(out.begin(), out.end(),
              [](const SolverStroke& a, const SolverStroke& b) { return a.frame < b.frame; });
    for (size_t i = 1; i < out.size(); ++i) out[i].frame = std::max(out[i].frame, out[i - 1].frame + 4);
    return out;
}

std::vector<SolverResult> LevelSolver::RunBatch(SolverTrial& trial, const std::vector<Job>& jobs) {
    std::vector<SolverResult> results(jobs.size());
    struct Running {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Running> running;
    size_t next = 0;
    auto reap = [&](const Running& r) {
        SolverResult res;
        if (!ReadAll(r.fd, &res, sizeof res)) res = SolverResult{};
        close(r.fd);
        int status = 0;
        waitpid(r.pid, &status, 0);
        results[r.index] = res;
    };
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && int(running.size()) < options.jobs) {
            int fds[2];
            if (pipe(fds) != 0) break;
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const Job& j = jobs[next];
                SolverResult res = j.cuts > 0 ? trial.RunRandom(j.cuts, j.seed) : trial.RunFixed(j.strokes);
                ssize_t w = write(fds[1], &res, sizeof res);
                (void)w;
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running.push_back({pid, fds[0], next++});
        }
        if (running.empty()) break;
        reap(running.front());
        running.erase(running.begin());
    }
    return results;
}

bool LevelSolver::Solve(LevelReport& report) {
    const double t0 = Now();
    report.level = options.level;
    engine::AppOptions o;
    o.headless = true;
    o.level = options.level;
    // The game keeps its default seed: a stored solution must replay in a plain `plankfall` run.
    GameSetup::RegisterComponents();
    engine::App app(o);
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>())) return false;
    if (!app.LoadScene()) return false;
    LevelRunner runner(app, options.level);
    app.StepFrame();  // start-up and the level, as the game's first frame
    Log::SetQuiet(true);
    LevelManager* lm = LevelManager::GetInstance();
    if (!lm || !lm->GetNowLevelObj()) return false;
    report.sliceBudget = lm->GetSliceCount();
    SolverTrial trial(app, runner);
    std::mt19937_64 rng(options.seed * 7919 + uint64_t(options.level));

    auto consider = [&](const SolverResult& r) {
        ++report.trials;
        if (Better(r, report.best)) report.best = r;
        if (r.won) report.solved = true;
    };
    auto elapsed = [&] { return Now() - t0; };
    auto progress = [&](const char* phase) {
        if (options.quiet) return;
        std::printf("level %d: %s, %d trials, %.1f s, best %s\n", options.level, phase, report.trials,
                    elapsed(),
                    report.best.won ? ("win with " + std::to_string(report.best.slicesSpent) + " cuts, " +
                                       std::to_string(report.best.stars) + " stars")
                                          .c_str()
                                    : ("closest " + std::to_string(report.best.minDistance)).c_str());
        std::fflush(stdout);
    };

    // Difficulty: random sequences of 1, 2 and 3 cuts (no more than the budget).
    const int maxCuts = std::min(3, report.sliceBudget);
    std::vector<SolverResult> nearMisses[5];
    for (int cuts = 1; cuts <= maxCuts; ++cuts) {
        std::vector<Job> jobs;
        for (int i = 0; i < options.samples; ++i) jobs.push_back({cuts, rng(), {}});
        auto results = RunBatch(trial, jobs);
        int wins = 0;
        for (const auto& r : results) {
            consider(r);
            wins += r.won;
            nearMisses[cuts].push_back(r);
        }
        report.samples[cuts] = int(results.size());
        report.winShare[cuts] = results.empty() ? 0 : double(wins) / double(results.size());
        progress(("random " + std::to_string(cuts) + "-cut: " + std::to_string(wins) + "/" +
                  std::to_string(results.size()) + " win")
                     .c_str());
    }

    // Search: random sequences up to the budget, then refine the closest misses and the best win
    // (a win with fewer cuts earns more stars).
    int round = 0;
    while (elapsed() < options.budgetSeconds) {
        const bool topStars = report.best.won && report.best.stars == 3;
        if (topStars && round > 0) break;
        std::vector<Job> jobs;
        for (int cuts = 1; cuts <= report.sliceBudget; ++cuts) {
            auto& pool = nearMisses[std::min(cuts, 4)];
            std::sort(pool.begin(), pool.end(), Better);
            if (pool.size() > 6) pool.resize(6);
            for (int i = 0; i < 4; ++i) jobs.push_back({cuts, rng(), {}});
            for (const SolverResult& base : pool)
                for (int i = 0; i < 3; ++i) jobs.push_back({0, 0, Mutate(base, rng())});
        }
        auto results = RunBatch(trial, jobs);
        for (const auto& r : results) {
            consider(r);
            nearMisses[std::clamp(r.strokeCount, 1, 4)].push_back(r);
        }
        ++round;
        progress(("search round " + std::to_string(round)).c_str());
    }

    // The stored solution must replay to the same end from the stored strokes alone.
    if (report.best.won) {
        Job check{
            0, 0,
            std::vector<SolverStroke>(report.best.strokes, report.best.strokes + report.best.strokeCount)};
        SolverResult again = RunBatch(trial, {check})[0];
        if (!again.won || again.stars != report.best.stars) {
            std::printf("level %d: the best win did not replay; dropped\n", options.level);
            report.solved = false;
            report.best.won = false;
        }
    }
    report.seconds = elapsed();
    if (report.best.won && !options.outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.outDir, ec);
        std::string file = options.outDir + "/level" + std::to_string(options.level) + ".json";
        std::ofstream out(file);
        out << SolutionJson(options.level, report.best);
        if (!out)
            std::fprintf(stderr, "plankfall-solve: cannot write %s\n", file.c_str());
        else if (!options.quiet)
            std::printf("level %d: wrote %s\n", options.level, file.c_str());
    }
    if (!report.best.won && !options.missDir.empty() && report.best.strokeCount > 0) {
        std::ofstream(options.missDir + "/level" + std::to_string(options.level) + ".json")
            << SolutionJson(options.level, report.best);
    }
    return true;
}

std::string LevelSolver::SolutionJson(int level, const SolverResult& r) {
    std::string s = "{\"level\": " + std::to_string(level) + ", \"stars\": " + std::to_string(r.stars) +
                    ", \"cuts\": " + std::to_string(r.slicesSpent) +
                    ", \"winFrame\": " + std::to_string(r.winFrame) + ",\n \"events\": [\n";
    for (int i = 0; i < r.strokeCount; ++i) {
        const SolverStroke& k = r.strokes[i];
        char buf[400];
        std::snprintf(buf, sizeof buf,
                      "  {\"frame\": %d, \"type\": \"down\", \"x\": %d, \"y\": %d},\n"
                      "  {\"frame\": %d, \"type\": \"move\", \"x\": %d, \"y\": %d},\n"
                      "  {\"frame\": %d, \"type\": \"up\", \"x\": %d, \"y\": %d}%s\n",
                      k.frame, k.ax, k.ay, k.frame + 1, (k.ax + k.bx) / 2, (k.ay + k.by) / 2, k.frame + 2,
                      k.bx, k.by, i + 1 < r.strokeCount ? "," : "");
        s += buf;
    }
    return s + " ]}\n";
}
