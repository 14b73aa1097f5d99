// LevelRunner: start-up hand-over to one level, win detection, reset and quit keys.
#include "app/LevelRunner.h"

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"

LevelRunner::LevelRunner(engine::App& a, int n) : app(a), level(n) {
    EventUtil::AddListener(Config::SetGameSucceed_Code,
                           EventHandler::Make(this, "LevelRunner", [this](const EventArgs& e) {
                               // Only the first success since the last build or R press counts, so
                               // a repeated signal cannot overwrite the stars or the win frame.
                               // The star count is argument 1, hence the need for at least two
                               // arguments.
                               if (won || e.Count() < 2) return;
                               won = true;
                               stars = e.Int(1);
                               winFrame = app.GetFramesRun();
                               // --frames N runs that many frames, so a replay of a window run
                               // ends on the frame the window ended on.
                               const engine::AppOptions& o = app.GetOptions();
                               if (o.headless && o.frames < 0) app.RequestStop(0);
                           }));
    // Each failure overwrites the frame of the one before; neither a win nor R clears it.
    EventUtil::AddListener(Config::SetGameFail_Code,
                           EventHandler::Make(this, "LevelRunner",
                                              [this](const EventArgs&) { failFrame = app.GetFramesRun(); }));
    app.AddFrameObserver([this](int64_t frame) { OnFrame(frame); });
}

LevelRunner::~LevelRunner() {
    // The handlers made here carry no callback, just the owner and name given in the constructor,
    // so keep those the same in both places.
    EventUtil::RemoveListener(Config::SetGameSucceed_Code, EventHandler::Make(this, "LevelRunner", nullptr));
    EventUtil::RemoveListener(Config::SetGameFail_Code, EventHandler::Make(this, "LevelRunner", nullptr));
}

void LevelRunner::OnFrame(int64_t) {
    LevelManager* lm = LevelManager::GetInstance();
    GameRoot* root = GameRoot::GetInstance();
    // Returning before started is set means the start is tried again next frame; Build also relies
    // on this check, as it uses both pointers untested.
    if (!lm || !root) return;
    if (!started) {
        // The first frame ran the start-up table; the level comes right after it.
        started = true;
        if (UIEvent* ui = app.GetScene().FindComponent<UIEvent>()) ui->ShowPlayInterfaceNow();
        Build();
        return;
    }
    engine::Input& in = app.GetInput();
    if (in.GetKeyDown("R")) {
        lm->SetNowLevel(level);
        lm->ResetLevel();
        root->SetIsPlaying(true);
        // Lets the next success count again. The old stars and winFrame stay, but ResultLine reads
        // them only while won is true.
        won = false;
    }
    if (in.GetKeyDown("Escape")) app.RequestStop(0);
}

void LevelRunner::Build() {
    LevelManager* lm = LevelManager::GetInstance();
    lm->SetNowLevel(level);
    lm->CreateLevel(false);
    GameRoot::GetInstance()->SetIsPlaying(true);
    won = false;
}

std::string LevelRunner::ResultLine() const {
    // A win at frame 410 of a 600-frame run reports 410; without a win it reports 600.
    std::string frames = std::to_string(won ? winFrame : app.GetFramesRun());
    if (won)
        return "level " + std::to_string(level) + ": won, " + std::to_string(stars) + " stars, " + frames +
               " frames";
    return "level " + std::to_string(level) + ": not won, " + frames + " frames";
}
