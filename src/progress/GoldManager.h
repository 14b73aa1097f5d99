// GoldManager: the gold balance, saved under "GoldCount" and announced with "SET_GOLD_COUNT".
#pragma once
#include <cstdint>

#include "core/Singleton.h"
#include "engine/scene/Component.h"

class GoldManager : public engine::ComponentT<GoldManager>, public GuardedSingleton<GoldManager> {
public:
    static constexpr std::string_view kTypeName = "GoldManager";
    // Highest balance (and skin price) kept: loaded values are clamped to it and additions
    // saturate there, so no sum can overflow 32 bits.
    static constexpr int32_t kMaxGold = 999999999;
    // a + b held within [lo, hi], computed without overflow.
    static int32_t SaturatingAdd(int32_t a, int32_t b, int32_t lo, int32_t hi);

    void InitGold();
    int32_t GetGold() const { return gold; }
    void AddGold(int32_t count);
    void SubGold(int32_t count);
    // Gold for a win with this many stars (1: 50-99, 2: 100-149, 3: 200-299, else 50); changes nothing.
    int32_t AddGoldSucceed(int32_t starsCount);

    void Awake() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    void Save();
    int32_t gold = 0;
};
