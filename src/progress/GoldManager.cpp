// GoldManager: change, write, then publish.
#include "progress/GoldManager.h"

#include <cstdint>

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/scene/Scene.h"
#include "progress/SavedValues.h"

// Holds the gold balance, reading it at start-up and publishing it by event. AddGold and SubGold
// both go through SaturatingAdd and then Save, so a changed balance is stored before listeners
// hear of it.
void GoldManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::GoldInit, "GoldManager.InitGold", this, [this] { InitGold(); });
}

void GoldManager::InitGold() {
    gold = SavedValues::ReadIntInRange(SavedValues::Store(this), "GoldCount", 0, kMaxGold).value_or(0);
    EventUtil::DispatchEvent(Config::SetGoldCount_Code, {gold});
}

void GoldManager::Save() {
    SavedValues::Store(this).SetInt("GoldCount", gold);
    EventUtil::DispatchEvent(Config::SetGoldCount_Code, {gold});
}

int32_t GoldManager::SaturatingAdd(int32_t a, int32_t b, int32_t lo, int32_t hi) {
    // Summed in 64 bits, because two large 32-bit values could overflow before the clamp.
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(sum < lo ? lo : sum > hi ? hi : sum);
}

void GoldManager::AddGold(int32_t count) {
    gold = SaturatingAdd(gold, count, -kMaxGold, kMaxGold);
    Save();
}

// Subtracts by adding the negated count; INT32_MIN has no positive counterpart, so INT32_MAX
// stands in for it.
void GoldManager::SubGold(int32_t count) {
    // Callers check the balance first; only the bounds are kept here.
    gold = SaturatingAdd(gold, count == INT32_MIN ? INT32_MAX : -count, -kMaxGold, kMaxGold);
    Save();
}

// Only returns an amount and leaves the balance alone. Two stars draw from 100 to 149; counts
// outside 1 to 3 give a flat 50.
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
