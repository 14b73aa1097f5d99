// GameStartup: the table of manager start-up steps that the game root runs at its first frame.
// Each manager adds its step when it is created, so the root needs no compile-time knowledge of
// the managers and the order stays the one fixed here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class GameStartup {
public:
    // The fixed order of the steps; "INIT_UI" follows the last one.
    enum Step {
        AudioInit = 1,        // AudioManager.InitAudioManager
        PhonePluginInit = 2,  // PhonePluginHelper.InitPhonePlugin
        SkinInit = 3,         // SkinsManager.InitSkin
        LevelInit = 4,        // LevelManager.InitLevel
        StarsInit = 5,        // StarsManager.InitStars
        GoldInit = 6,         // GoldManager.InitGold
        BgInit = 7,           // BgManager.InitBg
        KeyInit = 8,          // KeyManager.InitKey
    };

    struct Entry {
        Step step;
        std::string name;  // "SkinsManager.InitSkin", for the start-up log
        engine::Weak<engine::Component> owner;
        std::function<void()> run;
    };

    // Replaces an earlier entry of the same step (a second manager replaces the first, as the
    // singletons do).
    static void Register(Step step, std::string name, engine::Component* owner, std::function<void()> run);
    // Live entries in step order.
    static std::vector<Entry> GetEntries();
    static void ClearForTests();
};
