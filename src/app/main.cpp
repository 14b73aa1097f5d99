// plankfall: the game executable (window, or headless for tests and replays).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "editor/EditorController.h"
#include "editor/PlayableLevel.h"
#include "engine/app/App.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiMap.h"
#include "ui/UIEvent.h"
#ifdef __ANDROID__
#include <SDL.h>  // renames main to SDL_main, which SDL's activity calls

#include "engine/platform/PhonePaths.h"
#include "services/JniNativeBridge.h"
#include "services/PhonePluginHelper.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif

namespace {

int RunGame(int argc, char** argv) {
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
    // The editor's test plays and a level file's play leave the player's progress alone.
    const bool ownLevel = options->edit >= 0 || !options->levelFile.empty();
    if (!GameSetup::InstallServices(app, ownLevel ? std::make_unique<engine::MemoryPrefsStore>() : nullptr))
        return 1;
    if (!app.LoadInputScript()) return 2;
    if (!app.LoadScene()) return 1;

    // --level N plays that level at once; otherwise the game starts on its loading screen and
    // the menus lead on. There, Escape quits from the entrance panel only.
    std::unique_ptr<LevelRunner> runner;
    std::unique_ptr<editor::EditorController> editorView;
    if (options->edit >= 0) {
        std::string error;
        editor::EditorSettings settings;
        settings.solverBudget = options->solverBudget;
        editorView = editor::EditorController::Open(app, options->edit, settings, &error);
        if (!editorView) {
            std::fprintf(stderr, "plankfall: %s\n", error.c_str());
            return 2;
        }
    } else if (!options->levelFile.empty()) {
        std::string error;
        if (!editor::PlayLevelFile(app, options->levelFile, editor::kLevelFileSlot, &error)) {
            std::fprintf(stderr, "plankfall: %s\n", error.c_str());
            return 2;
        }
        runner = std::make_unique<LevelRunner>(app, editor::kLevelFileSlot);
    } else if (options->level > 0) {
        runner = std::make_unique<LevelRunner>(app, options->level);
    } else {
        app.AddFrameObserver([&app](int64_t) {
            if (!app.GetInput().GetKeyDown("Escape")) return;
            UIEvent* ui = app.GetScene().FindComponent<UIEvent>();
            if (ui && ui->IsOnEntrancePanel()) app.RequestStop(0);
        });
    }
    // The widget map comes after the script's last event (or the first frame) unless --frames says.
#ifdef __EMSCRIPTEN__
    // A page plays in the browser's frames; headless runs (the page's test hook) loop as below.
    if (!options->headless) BrowserLoop::Run(app);
#endif
    const int64_t mapAt = std::max<int64_t>(1, app.GetScriptLastFrame() + 1);
    int code = app.Run(options->uiMap ? mapAt : options->headless ? 1200 : -1);
    if (options->uiMap) std::fputs(engine::UiMap::DescribeText(app.GetScene()).c_str(), stdout);
    if (runner) {
        std::printf("%s\n", runner->ResultLine().c_str());
        if (options->expectWin && !runner->IsWon() && code == 0) code = 1;
    }
    if (code == 0 && engine::Texture::GetOversizeCount() > 0) code = 1;  // drawn empty, but said
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Loading takes its sizes from files; memory running out there ends the run with a message
    // instead of an abort.
    try {
        return RunGame(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("plankfall: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plankfall: stopped: %s\n", e.what());
    }
    return 3;
}
