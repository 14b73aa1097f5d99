// KeyManager: capped adds, uncapped spends, each written then published.
#include "progress/KeyManager.h"

#include <algorithm>

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "progress/SavedValues.h"

// Holds the key count in memory; adds, spends and resets go through Save, so the stored number and
// the published one match. Awake leaves the first read to a GameStartup step, and that step
// publishes the count without writing it back.
void KeyManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::KeyInit, "KeyManager.InitKey", this, [this] { InitKey(); });
}

void KeyManager::InitKey() {
    // A count above the cap (a damaged store) loads as a full set of keys.
    nowKeyCount = SavedValues::ReadIntInRange(SavedValues::Store(this), "NowKeyCount", 0, Config::maxKeyCount)
                      .value_or(0);
    EventUtil::DispatchEvent(Config::SetKeyCount_Code, {nowKeyCount});
}

void KeyManager::Save() {
    SavedValues::Store(this).SetInt("NowKeyCount", nowKeyCount);
    EventUtil::DispatchEvent(Config::SetKeyCount_Code, {nowKeyCount});
}

void KeyManager::AddNowKeyCount(int32_t count) {
    // The cap applies to the sum, not to the amount added: with a cap of 3, holding 2 and adding 2
    // stores 3, and the surplus is dropped.
    nowKeyCount = std::min(nowKeyCount + count, static_cast<int32_t>(Config::maxKeyCount));
    Save();
}

void KeyManager::SubNowKeyCount() {
    nowKeyCount -= 1;
    Save();
}

void KeyManager::ResetNowKeyCount() {
    nowKeyCount = 0;
    Save();
}

void KeyManager::Update() {
    if (auto* in = GetScene()->GetService<engine::Input>(); in && in->GetKeyDown("Z")) AddNowKeyCount(1);
}
