// plankfall: the game executable (window, or headless for tests and replays).
#include <cstdio>
#include <memory>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "engine/app/App.h"
#include "engine/resources/Resources.h"
#ifdef __ANDROID__
#include <SDL.h>  // renames main to SDL_main, which SDL's activity calls

#include "engine/platform/PhonePaths.h"
#include "services/JniNativeBridge.h"
#include "services/PhonePluginHelper.h"
#endif

int main(int argc, char** argv) {
#ifdef __ANDROID__
    // The store and the unpacked assets live in the app's internal storage.
    if (const char* files = SDL_AndroidGetInternalStoragePath()) engine::PhonePaths::Prepare(files);
    // The plugin calls go to the activity over JNI instead of the desktop's analytics file.
    JavaVM* vm = nullptr;
    if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) env->GetJavaVM(&vm);
    if (vm) PhonePluginHelper::InstallBridge(std::make_shared<JniNativeBridge>(vm));
#endif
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
    if (options->checkAssets) {
        const auto faults = GameSetup::CheckAssets(engine::Resources::DefaultRoots());
        for (const std::string& f : faults) std::printf("%s\n", f.c_str());
        if (faults.empty())
            std::printf("plankfall: assets clean (every scene and template loaded without a warning)\n");
        else
            std::printf("plankfall: %zu content fault(s) in the assets\n", faults.size());
        return faults.empty() ? 0 : 1;
    }
    engine::App app(*options);
    if (!GameSetup::InstallServices(app)) return 1;
    if (!app.LoadInputScript()) return 2;
    if (!app.LoadScene()) return 1;

    // --level N plays that level; the window without it plays the saved level on and on.
    std::unique_ptr<LevelRunner> runner;
    if (options->level > 0 || (!options->headless && options->sceneName == "main"))
        runner = std::make_unique<LevelRunner>(app, options->level);
    int code = app.Run(options->headless ? 1200 : -1);
    if (runner && options->level > 0) {
        std::printf("%s\n", runner->ResultLine().c_str());
        if (options->expectWin && !runner->IsWon() && code == 0) code = 1;
    }
    return code;
}
