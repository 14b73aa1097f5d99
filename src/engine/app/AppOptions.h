// AppOptions: the command line of the game and its tools, parsed once.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;  // -1: until quit (window) / the runner's default (headless)
    std::string inputFile;
    std::string recordFile;
    std::string prefsPath;
    std::string screenshot;
    std::string sceneName = "main";
    std::string logFile;
    std::string untilLog;  // end the run after the frame that logs a line containing it
    uint64_t seed = 1;
    bool logEvents = false;
    int windowWidth = 540, windowHeight = 960;
    int level = 0;  // 0: the menus decide
    bool expectWin = false;
    std::string levelFile;  // a level of one's own, played at once
    int edit = -1;          // -1: no editor; 0: a new level; 1-30: that level
    int solverBudget = 20;  // the editor's solver: seconds of search per run
    bool checkAssets = false;
    bool uiMap = false;
    bool noBanner =
        false;  // the game's bottom banner is not drawn  // print the buttons and toggles after the run
    float frameTime = 1.0f / 60.0f;

    // Parses argv. Answers nullopt and fills message: the help text (exitCode 0) or an error (exitCode 2).
    static std::optional<AppOptions> Parse(int argc, const char* const* argv, std::string* message,
                                           int* exitCode);
    static std::string HelpText(const std::string& program);
};

}  // namespace engine
