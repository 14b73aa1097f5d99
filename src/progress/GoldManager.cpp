// GoldManager: change, write, then publish.
#include "progress/GoldManager.h"

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/scene/Scene.h"
#include "progress/SavedValues.h"

void GoldManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::GoldInit, "GoldManager.InitGold", this, [this] { InitGold(); });
}

void GoldManager::InitGold() {
    gold = SavedValues::ReadInt(SavedValues::Store(this), "GoldCount").value_or(0);
    EventUtil::DispatchEvent(Config::SetGoldCount_Code, {gold});
}

void GoldManager::Save() {
    SavedValues::Store(this).SetInt("GoldCount", gold);
    EventUtil::DispatchEvent(Config::SetGoldCount_Code, {gold});
}

void GoldManager::AddGold(int32_t count) {
    gold += count;
    Save();
}

void GoldManager::SubGold(int32_t count) {
    gold -= count;
    Save();
}

int32_t GoldManager::AddGoldSucceed(int32_t starsCount) {
    Random& r = GetScene()->random;
    switch (starsCount) {
        case 1:
            return r.Range(50, 100);
        case 2:
            return r.Range(100, 150);
        case 3:
            return r.Range(200, 300);
        default:
            return 50;
    }
}
