// plankfall-soak: many random plays of the real game in one process, each as a fresh game would run it:
// a level, 1-3 straight swipes at random frames over the plank, played to its end. A play fails on a
// log line of refused collider paths or on a piece left with no fixtures; a sanitizer report ends the
// process. Every failure names the seed and play, and writes the input script that replays it.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SolverTrial.h"
#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/GameObject.h"
#include "level/LevelManager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// Defined just for builds with AddressSanitizer. GCC announces it with a macro and Clang through
// __has_feature, hence the two branches. Without it, OnSanitizerReport and its registration are
// left out.
#define PF_SOAK_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define PF_SOAK_DEATH_CALLBACK 1
#endif
#endif

namespace {
// Used as a printf format, so a literal percent sign must be written twice, as in "%% 30".
const char* kHelp =
    "usage: plankfall-soak [options]\n"
    "Plays random games headless in this process: play K of seed S is level 1 + (S + K) %% 30 with 1-3\n"
    "random straight swipes over the plank at random frames, run to its end. A play fails on a\n"
    "\"paths refused\" log line or a piece left without fixtures; the program then names the play,\n"
    "writes its input script and exits 1.\n"
    "  --seed S        the seed (default 1)\n"
    "  --count N       plays (default 100)\n"
    "  --first K       the first play's number (default 0), to split a seed over processes\n"
    "  --play K        only play K (to reproduce one)\n"
    "  --out DIR       where failing plays' scripts go (default the current folder)\n"
    "  --keep-going    play all N and report every failure, not just the first\n"
    "  --help          this text\n";

struct Play {
    uint64_t seed = 0;
    int64_t number = 0;
    int level = 0;
    int cuts = 0;
    uint64_t trialSeed = 0;
};

// Derives the whole play from seed and number alone, which is what lets --play repeat one play out
// of a long run. Levels cycle with the sum: seed 1 gives level 2 for play 0 and level 1 for play
// 29, as 30 % 30 is 0. The generator's raw output is used without a standard distribution, whose
// results may differ between libraries. The order of the two draws matters: swapping them would
// change what each seed and number stands for.
Play MakePlay(uint64_t seed, int64_t number) {
    Play p;
    p.seed = seed;
    p.number = number;
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + uint64_t(number));
    p.level = 1 + int((seed + uint64_t(number)) % 30);
    p.cuts = 1 + int(rng() % 3);
    p.trialSeed = rng();
    return p;
}

// The play now running, for the sanitizer callback, which takes no arguments. It points at a local
// of main's loop, so main clears it as soon as RunPlay returns.
const Play* current = nullptr;

#ifdef PF_SOAK_DEATH_CALLBACK
void OnSanitizerReport() {
    // A report outside a play, such as during start-up, has nothing to reproduce.
    if (!current) return;
    std::fprintf(stderr,
                 "plankfall-soak: the report above came in play %" PRId64 " of seed %" PRIu64
                 " (level %d); reproduce: plankfall-soak --seed %" PRIu64 " --play %" PRId64 "\n",
                 current->number, current->seed, current->level, current->seed, current->number);
}
#endif

// ran tells whether the game loaded at all; a play that ran can still carry a fault. When ran is
// false the other fields keep their defaults.
struct Outcome {
    bool ran = false;
    std::string fault;  // empty when the play was clean
    int64_t frames = 0;
    int64_t pieces = 0;
    bool won = false;
    SolverResult strokes;
};

// Every enabled polygon collider under the plank container whose shapes were all refused.
std::string FixturelessPiece() {
    LevelManager* lm = LevelManager::GetInstance();
    engine::GameObject* parent = lm ? lm->GetPlankParent() : nullptr;
    if (!parent) return {};
    std::vector<engine::GameObject*> work{parent};
    while (!work.empty()) {
        engine::GameObject* o = work.back();
        work.pop_back();
        // Children are pushed before this object's own collider is judged, so the continue below
        // skips the object alone and not its subtree.
        for (size_t i = 0; i < o->GetChildCount(); ++i) work.push_back(o->GetChild(i));
        auto* poly = o->GetComponent<engine::PolygonCollider2D>();
        // These may rightly have no fixtures: objects without a polygon collider, inactive ones,
        // ones about to be destroyed, and colliders with no paths.
        if (!poly || !poly->IsActiveAndEnabled() || o->IsDestroyRequested() || poly->GetPathCount() == 0)
            continue;
        // A pending shape has not been built yet, so zero fixtures count as a fault only once
        // nothing is pending.
        if (poly->GetFixtureCount() == 0 && !poly->IsShapePending())
            return "piece \"" + o->GetName() + "\" has no fixtures (" +
                   (poly->GetShapeError().empty() ? std::string("every shape refused")
                                                  : poly->GetShapeError()) +
                   ")";
    }
    return {};
}

// Builds a new app for one play, installs a check that runs on each frame, lets SolverTrial swipe
// at random and gathers the totals. Preferences live in a memory store made for this call. An
// early return leaves ran false, which main treats as a failure to load rather than a failed play.
Outcome RunPlay(const Play& p) {
    Outcome out;
    engine::AppOptions o;
    o.headless = true;
    o.level = p.level;
    ProcessState::Reset();  // as a fresh process starts
    engine::App app(o);
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>()) || !app.LoadScene())
        return out;
    LevelRunner runner(app, p.level);
    LogCapture log;
    // The observer holds out and log by reference, so frames may be stepped only while these
    // locals live.
    app.AddFrameObserver([&](int64_t frame) {
        // The first fault is kept, since later ones may be mere consequences of it.
        if (!out.fault.empty()) return;
        for (const auto& line : log.Lines())
            if (line.text.find("paths refused") != std::string::npos) {
                out.fault = "frame " + std::to_string(frame) + ": logged: " + line.text;
                return;
            }
        // Cleared after each checked frame, so a line is reported with the frame in which it was
        // logged and is not scanned again.
        log.Clear();
        if (std::string why = FixturelessPiece(); !why.empty())
            out.fault = "frame " + std::to_string(frame) + ": " + why;
    });
    // Stepped after the observer is added, so that faults from building the level are caught as
    // well.
    app.StepFrame();  // start-up and the level
    SolverTrial trial(app, runner);
    out.strokes = trial.RunRandom(p.cuts, p.trialSeed);
    // The attempt is over; a few more frames let the last pieces settle and get their fixtures.
    for (int i = 0; i < 30 && out.fault.empty(); ++i) app.StepFrame();
    out.ran = true;
    out.frames = app.GetFramesRun();
    out.won = out.strokes.won;
    // Counts the container's direct children. The manager is fetched again and may be null, in
    // which case pieces stays 0.
    if (LevelManager* lm = LevelManager::GetInstance())
        if (engine::GameObject* parent = lm->GetPlankParent()) out.pieces = int64_t(parent->GetChildCount());
    return out;
}

// Writes the strokes as the input script that the game replays through --input. Each stroke
// becomes three events on consecutive frames: one starting at frame 40 gives down at 40, move at
// 41 and up at 42.
std::string ScriptJson(const Play& p, const Outcome& o) {
    std::string s = "{\"level\": " + std::to_string(p.level) + ",\n \"events\": [";
    const char* sep = "\n";
    for (int i = 0; i < o.strokes.strokeCount; ++i) {
        const SolverStroke& k = o.strokes.strokes[i];
        // The move event sits at the midpoint in whole pixels: from x 100 to 201 it lands on 150.
        const int xs[3] = {k.ax, (k.ax + k.bx) / 2, k.bx}, ys[3] = {k.ay, (k.ay + k.by) / 2, k.by};
        const char* types[3] = {"down", "move", "up"};
        for (int step = 0; step < 3; ++step) {
            s += sep;
            s += "  {\"frame\": " + std::to_string(k.frame + step) + ", \"type\": \"" + types[step] +
                 "\", \"x\": " + std::to_string(xs[step]) + ", \"y\": " + std::to_string(ys[step]) + "}";
            // The separator goes before each event and changes after the first one, so the list
            // has no trailing comma and a play without strokes gives an empty array.
            sep = ",\n";
        }
    }
    return s + "\n ]}\n";
}

// Accepts a decimal number only if it fills the whole string: "12x" stops at the x, and an empty
// string leaves end at s. On failure out is untouched, so the option's default survives.
bool ParseNumber(const char* s, int64_t lo, int64_t& out) {
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (!end || *end || end == s || v < lo) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int64_t seed = 1, count = 100, first = 0, only = -1;
    std::string outDir = ".";
    // The game beside this program, for the command that replays a failing play.
    std::string game = "plankfall";
    // "./build/plankfall-soak" gives "./build/plankfall". A call without a slash came through the
    // search path, so the plain name is kept and the shell can find the game the same way.
    if (const std::string self = argv[0]; self.find('/') != std::string::npos)
        game = self.substr(0, self.rfind('/') + 1) + "plankfall";
    bool keepGoing = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option whose value is missing or does not parse matches none of its branches and
        // falls through to the last one, which names the option as the bad argument.
        const bool value = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::printf(kHelp);
            return 0;
        } else if (a == "--seed" && value && ParseNumber(argv[i + 1], 0, seed)) {
            ++i;
        } else if (a == "--count" && value && ParseNumber(argv[i + 1], 0, count)) {
            ++i;
        } else if (a == "--first" && value && ParseNumber(argv[i + 1], 0, first)) {
            ++i;
        } else if (a == "--play" && value && ParseNumber(argv[i + 1], 0, only)) {
            ++i;
        } else if (a == "--out" && value) {
            outDir = argv[++i];
        } else if (a == "--keep-going") {
            keepGoing = true;
        } else {
            std::fprintf(stderr, "plankfall-soak: bad argument %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    // Applied after all arguments are read, so --play overrides --first and --count in whatever
    // order they were given. The default -1 cannot be typed in, because ParseNumber refuses values
    // below 0.
    if (only >= 0) {
        first = only;
        count = 1;
    }
#ifdef PF_SOAK_DEATH_CALLBACK
    __sanitizer_set_death_callback(OnSanitizerReport);
#endif
    Log::SetQuiet(true);
    // Done once for the process, before the first app is built; the plays in the loop do not
    // repeat it.
    GameSetup::RegisterComponents();

    int64_t played = 0, won = 0, cuts = 0, frames = 0, failed = 0;
    for (int64_t k = first; k < first + count; ++k) {
        const Play p = MakePlay(uint64_t(seed), k);
        current = &p;
        const Outcome o = RunPlay(p);
        current = nullptr;
        // Ends the run even with --keep-going, and with status 2, so a game that cannot load is
        // not mistaken for a failing play.
        if (!o.ran) {
            std::fprintf(stderr, "plankfall-soak: the game did not load\n");
            return 2;
        }
        ++played;
        won += o.won;
        cuts += o.strokes.slicesSpent;
        frames += o.frames;
        // Progress goes to stderr, which keeps stdout to the one summary line.
        if (played % 1000 == 0)
            std::fprintf(stderr, "plankfall-soak: seed %" PRId64 ": %" PRId64 " plays, %" PRId64 " failed\n",
                         seed, played, failed);
        if (o.fault.empty()) continue;
        ++failed;
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        // Seed and play number are both in the name, so several failures, or processes sharing a
        // folder, do not overwrite each other unless they ran the same play.
        const std::string file =
            outDir + "/soak-seed" + std::to_string(seed) + "-play" + std::to_string(k) + ".json";
        std::ofstream(file) << ScriptJson(p, o);
        // Gives two ways to reproduce: this program again with the same seed and play, or the game
        // itself with the written script, for as many frames as the play ran.
        std::fprintf(stderr,
                     "plankfall-soak: play %" PRId64 " of seed %" PRId64
                     " (level %d, %d swipes) failed: %s\n"
                     "  reproduce: plankfall-soak --seed %" PRId64 " --play %" PRId64
                     ", or: %s --headless --level %d --frames %" PRId64 " --input %s\n",
                     k, seed, p.level, o.strokes.strokeCount, o.fault.c_str(), seed, k, game.c_str(), p.level,
                     o.frames, file.c_str());
        // Leaves only the loop: the summary below is still printed, covering the plays so far.
        if (!keepGoing) break;
    }
    std::printf("plankfall-soak: seed %" PRId64 ", %" PRId64 " plays, %" PRId64 " won, %" PRId64
                " cuts, %" PRId64 " frames, %" PRId64 " failed\n",
                seed, played, won, cuts, frames, failed);
    return failed ? 1 : 0;
}
