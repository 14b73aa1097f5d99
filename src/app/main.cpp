// plankfall: the game executable (window, or headless for tests and replays).
#include <cstdio>

#include "app/GameSetup.h"
#include "base/Log.h"
#include "engine/app/App.h"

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
    return app.Run(options->headless ? 1200 : -1);
}
