// LotteryManager: the pool of nine chest prizes (below 100 a skin number, else gold), drawn
// without replacement; nothing of it is saved. Developer shortcut: C refills the pool.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Component.h"

class LotteryManager : public engine::ComponentT<LotteryManager>, public GuardedSingleton<LotteryManager> {
public:
    static constexpr std::string_view kTypeName = "LotteryManager";

    void InitBoxReward();
    // Opens one chest: spends a key, credits a random prize of the pool and announces it.
    void Lotterying(int32_t boxIndex);
    const std::vector<int32_t>& GetBoxReward() const { return boxReward; }

    void Awake() override { RegisterInstance(); }
    void Update() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    std::vector<int32_t> boxReward;
};
