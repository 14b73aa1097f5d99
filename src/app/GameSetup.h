// GameSetup: wires the game's services and component types into an App; shared by the game
// executable, the level solver and the scene tests so all of them run the same game.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/prefs/PrefsStore.h"

class GameSetup {
public:
    // Registers every component type the game's data can name (once per process).
    static void RegisterComponents();
    // Installs the services into the app's scene; the store is the given one, or the file of
    // --prefs / the user's default file when none is given.
    static bool InstallServices(engine::App& app, std::unique_ptr<engine::PrefsStore> store = nullptr);
    // Loads every scene and template under the asset roots and answers each warning and error
    // ("file: $.place: what"); empty when the content is clean. --check-assets and its test share it.
    static std::vector<std::string> CheckAssets(const std::vector<std::string>& roots);
};
