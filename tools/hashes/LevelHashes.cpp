// LevelHashes: the headless replay, the pose hash and the hash file's lines.
#include "LevelHashes.h"

#include <box2d/box2d.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"

namespace {
// Steps the game through stored solutions and turns the poses of its physics bodies into hash
// lines that can be saved, read back and compared. Run plays one level in a new App, while
// RunInOneGame keeps one App and builds level after level in it; both sample through HashPoses and
// count frames alike, so their lines can be held against each other. Format and Parse are a pair
// and must change together, since the lines travel as text. ReadFile groups parsed lines by level,
// and Compare walks two such lists in step.
void Mix(uint64_t& h, float f) {
    uint32_t bits = 0;
    // Takes the raw bits, so no rounding hides a change; even 0.0 and -0.0 hash differently.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        // Xor comes before the multiply, as FNV-1a has it. The shift picks bytes lowest first by
        // value, so the machine's byte order does not matter.
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ull;
    }
}
}  // namespace

uint64_t LevelHashes::HashPoses(const b2World& world, size_t* bodies) {
    uint64_t h = 0xcbf29ce484222325ull;
    size_t n = 0;
    // The hash depends on list order: the same poses in another order give another value. An empty
    // world gives the start value and a count of 0.
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext(), ++n) {
        Mix(h, b->GetPosition().x);
        Mix(h, b->GetPosition().y);
        Mix(h, b->GetAngle());
    }
    if (bodies) *bodies = n;
    return h;
}

bool LevelHashes::Run(int level, const std::string& solutionFile, std::vector<HashLine>& out,
                      std::string* error) {
    engine::AppOptions o;
    o.headless = true;
    o.level = level;
    o.inputFile = solutionFile;
    Log::SetQuiet(true);
    GameSetup::RegisterComponents();
    // Whatever ran before in this process: start from what a fresh one holds.
    ProcessState::Reset();
    engine::App app(o);
    // A fresh store in memory: the same start as a run over a new file, and nothing on disk.
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>()) ||
        !app.LoadInputScript() || !app.LoadScene()) {
        if (error)
            *error = "level " + std::to_string(level) + ": the game or " + solutionFile + " did not load";
        return false;
    }
    LevelRunner runner(app, level);
    auto* physics = app.GetScene().GetService<engine::PhysicsWorld>();
    auto take = [&] {
        HashLine l;
        l.level = level;
        l.frame = app.GetFramesRun();
        l.hash = HashPoses(physics->GetB2World(), &l.bodies);
        out.push_back(l);
    };
    app.AddFrameObserver([&](int64_t frame) {
        // The observer's frame number starts at 0, so the first sample falls on frame 59, when 60
        // frames are done.
        if ((frame + 1) % kEvery == 0) take();
    });
    app.Run(1200);  // the game's own headless limit; a win stops it sooner
    // Adds the last frame unless it was just sampled: a win after 130 frames gives lines for 60,
    // 120 and 130, while a run to 1200 needs no extra one. A win before frame 60 still gives one
    // line.
    if (out.empty() || out.back().frame != app.GetFramesRun()) take();
    return true;
}

bool LevelHashes::RunInOneGame(const std::vector<int>& levels, std::vector<std::vector<HashLine>>& out,
                               std::string* error) {
    engine::AppOptions o;
    o.headless = true;
    Log::SetQuiet(true);
    GameSetup::RegisterComponents();
    ProcessState::Reset();
    engine::App app(o);
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>()) || !app.LoadScene()) {
        if (error) *error = "the game did not load";
        return false;
    }
    bool announced = false;
    EventUtil::AddListener(
        Config::SetGameSucceed_Code,
        EventHandler::Make(&app, "RunInOneGame", [&](const EventArgs&) { announced = true; }));
    app.StepFrame();  // start-up
    auto* physics = app.GetScene().GetService<engine::PhysicsWorld>();
    auto* tweens = app.GetScene().GetService<engine::TweenSystem>();
    auto* ui = app.GetScene().FindComponent<UIEvent>();
    LevelManager* lm = LevelManager::GetInstance();
    if (!physics || !tweens || !ui || !lm) {
        if (error) *error = "the game has no physics, UI or level manager";
        return false;
    }
    bool ok = true;
    for (int level : levels) {
        std::string why;
        auto script = engine::InputScript::Load(
            std::string(PF_ASSETS_SRC) + "/solutions/level" + std::to_string(level) + ".json", &why);
        if (!script) {
            if (error) *error = "level " + std::to_string(level) + ": " + why;
            ok = false;
            // Breaks instead of returning, so that the listener is still removed below. Levels
            // already played stay in out.
            break;
        }
        // As LevelRunner builds a level after the start-up frame; the panels a win may open
        // (the reward boxes after the third key) are closed as a player would.
        ui->SetSucceedPanelActive(false);
        ui->SetRewardBoxPanelActive(false);
        ui->SetLotteryPanelActive(false);
        ui->ShowPlayInterfaceNow();
        lm->SetNowLevel(level);
        lm->CreateLevel(false);
        GameRoot::GetInstance()->SetIsPlaying(true);
        // Cleared for each level, or the last win would end this one before its first step.
        announced = false;
        // With 500 frames run, base is 499: the script is first fed frame 1, and 59 steps later
        // the count is 60.
        const int64_t base = app.GetFramesRun() - 1;  // the build comes after frame 0 of a fresh run
        std::vector<HashLine> lines;
        auto take = [&] {
            HashLine l;
            l.level = level;
            l.frame = app.GetFramesRun() - base;
            l.hash = HashPoses(physics->GetB2World(), &l.bodies);
            lines.push_back(l);
        };
        while (!announced && app.GetFramesRun() - base < 1200) {
            script->Feed(app.GetInput(), app.GetFramesRun() - base);
            app.StepFrame();
            if ((app.GetFramesRun() - base) % kEvery == 0) take();
        }
        if (lines.empty() || lines.back().frame != app.GetFramesRun() - base) take();
        out.push_back(std::move(lines));
        // A win clears its level under its panel, whose animations then run out (the next level,
        // lottery or reward box shows); a loss is cleared here.
        if (!announced) lm->ClearNowLevelObj();
        app.StepFrame();
        // Waits until the old level is gone and no tween is active, so that neither carries over
        // into the next level. The limit keeps a tween that never ends from hanging the replay.
        for (int i = 0; i < 900 && (lm->GetNowLevelObj() || tweens->GetActiveCount() > 0); ++i)
            app.StepFrame();
    }
    EventUtil::RemoveListener(Config::SetGameSucceed_Code, EventHandler::Make(&app, "RunInOneGame", nullptr));
    return ok;
}

std::string LevelHashes::Format(const HashLine& l) {
    // The longest line fits: 27 characters of labels, up to 11 + 20 + 20 for the numbers and 16
    // hash digits make 94, plus the ending zero.
    char buf[96];
    std::snprintf(buf, sizeof buf, "level %d frame %" PRId64 " bodies %zu hash %016" PRIx64, l.level, l.frame,
                  l.bodies, l.hash);
    return buf;
}

std::optional<HashLine> LevelHashes::Parse(const std::string& text) {
    HashLine l;
    // Catches anything after the hash: a fifth match makes the count 5 and the line is refused.
    // The space before %c skips trailing whitespace, so a carriage return does no harm.
    char tail = 0;
    if (std::sscanf(text.c_str(), "level %d frame %" SCNd64 " bodies %zu hash %" SCNx64 " %c", &l.level,
                    &l.frame, &l.bodies, &l.hash, &tail) != 4)
        return std::nullopt;
    return l;
}

bool LevelHashes::ReadFile(const std::string& file, std::map<int, std::vector<HashLine>>& out,
                           std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": cannot read the file";
        return false;
    }
    std::string text;
    // n counts skipped lines too, so the number in the message is the one an editor shows.
    for (int n = 1; std::getline(in, text); ++n) {
        if (text.empty() || text[0] == '#') continue;
        auto l = Parse(text);
        if (!l) {
            if (error) *error = file + ":" + std::to_string(n) + ": not a hash line: " + text;
            return false;
        }
        // Keeps file order within a level; Compare matches lines by index and needs it.
        out[l->level].push_back(*l);
    }
    return true;
}

std::string LevelHashes::Compare(int level, const std::vector<HashLine>& stored,
                                 const std::vector<HashLine>& now) {
    const std::string at = "level " + std::to_string(level);
    if (stored.empty()) return at + ": no stored hashes";
    for (size_t i = 0; i < stored.size() && i < now.size(); ++i) {
        const HashLine &s = stored[i], &n = now[i];
        if (s.frame != n.frame) {
            // Different last frames mean the run's length changed: stored 60, 120, 130 against 60,
            // 120, 180, 200 reports 200 and 130. With equal last frames a line is missing: stored
            // 60, 180, 200 against 60, 120, 180, 200 reports frame 120.
            if (now.back().frame != stored.back().frame)
                return at + ": the run now ends after frame " + std::to_string(now.back().frame) +
                       ", the stored one after frame " + std::to_string(stored.back().frame);
            return at + " frame " + std::to_string(std::min(s.frame, n.frame)) +
                   ": the stored lines skip a frame";
        }
        // Tested before the hash, because another body count changes the hash as well and says
        // more about the cause.
        if (s.bodies != n.bodies)
            return at + " frame " + std::to_string(s.frame) + ": " + std::to_string(n.bodies) +
                   " bodies, stored " + std::to_string(s.bodies);
        if (s.hash != n.hash) return at + " frame " + std::to_string(s.frame) + ": body poses differ";
    }
    // Reached only when one list is the start of the other, such as 60, 120 against 60, 120, 180.
    if (stored.size() != now.size())
        return at + ": the run now ends after frame " + std::to_string(now.back().frame) +
               ", the stored one after frame " + std::to_string(stored.back().frame);
    return {};
}
