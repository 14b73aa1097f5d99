// BgManager: random picture without repeats.
#include "progress/BgManager.h"

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "progress/SavedValues.h"

// Chooses the background picture, saves the choice and announces it by event. InitBg restores the
// saved index at start-up, and RandomBgIndex replaces it, called by CreateLevel after a round of
// wins or by the key in Update.
void BgManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::BgInit, "BgManager.InitBg", this, [this] { InitBg(); });
}

void BgManager::InitBg() {
    // Set first, so a missing or out-of-range saved value leaves picture 1.
    nowBgIndex = 1;
    if (auto v = SavedValues::ReadInt(SavedValues::Store(this), "NowBgIndex")) {
        // A picture that does not exist shows the first one.
        if (*v >= 1 && *v <= Config::bgCount) {
            nowBgIndex = *v;
        } else {
            SavedValues::LogDamage("NowBgIndex", std::to_string(*v) + " 不是 1-5，按 1 处理");
        }
    }
    EventUtil::DispatchEvent(Config::SetBg_Code, {nowBgIndex});
}

int32_t BgManager::NextBgIndex(int32_t current, int32_t drawn) {
    if (drawn != current) return drawn;
    // With five pictures, drawing 3 on 3 gives 4, and drawing 5 on 5 wraps to 1.
    return drawn % Config::bgCount + 1;
}

void BgManager::RandomBgIndex() {
    // The upper bound is exclusive, hence the + 1.
    nowBgIndex = NextBgIndex(nowBgIndex, GetScene()->random.Range(1, Config::bgCount + 1));
    SavedValues::Store(this).SetInt("NowBgIndex", nowBgIndex);
    EventUtil::DispatchEvent(Config::SetBg_Code, {nowBgIndex});
}

void BgManager::Update() {
    if (auto* in = GetScene()->GetService<engine::Input>(); in && in->GetKeyDown("X")) RandomBgIndex();
}
