// plankfall: the game executable (window, or headless for tests and replays).
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "engine/app/App.h"
#include "engine/ui/UiMap.h"
#include "ui/UIEvent.h"

int main(int argc, char** argv) {
    std::string message;
    int exitCode = 0;
    auto options = engine::AppOptions::Parse(argc, argv, &message, &exitCode);
    if (!options) {
        std::fputs((message + "\n").c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    if (!options->logFile.empty() && !Log::SetFile(options->logFile)) {
        std::fprintf(stderr, "plankfall: cannot open the log file %s\n", options->logFile.c_str());
        return 2;
    }
    GameSetup::RegisterComponents();
    engine::App app(*options);
    if (!GameSetup::InstallServices(app)) return 1;
    if (!app.LoadInputScript()) return 2;
    if (!app.LoadScene()) return 1;

    // --level N plays that level at once; otherwise the game starts on its loading screen and
    // the menus lead on. There, Escape quits from the entrance panel only.
    std::unique_ptr<LevelRunner> runner;
    if (options->level > 0) {
        runner = std::make_unique<LevelRunner>(app, options->level);
    } else {
        app.AddFrameObserver([&app](int64_t) {
            if (!app.GetInput().GetKeyDown("Escape")) return;
            UIEvent* ui = app.GetScene().FindComponent<UIEvent>();
            if (ui && ui->IsOnEntrancePanel()) app.RequestStop(0);
        });
    }
    // The widget map comes after the script's last event (or the first frame) unless --frames says.
    const int64_t mapAt = std::max<int64_t>(1, app.GetScriptLastFrame() + 1);
    int code = app.Run(options->uiMap ? mapAt : options->headless ? 1200 : -1);
    if (options->uiMap) std::fputs(engine::UiMap::DescribeText(app.GetScene()).c_str(), stdout);
    if (runner) {
        std::printf("%s\n", runner->ResultLine().c_str());
        if (options->expectWin && !runner->IsWon() && code == 0) code = 1;
    }
    return code;
}
