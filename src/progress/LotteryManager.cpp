// LotteryManager: pool shapes and draws.
#include "progress/LotteryManager.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/SkinsManager.h"

// Fills a pool of nine prizes and hands them out one by one, crediting each through SkinsManager
// or GoldManager. While a skin is still locked, the pool is that skin plus eight gold amounts of
// 100 to 300; otherwise it is nine amounts of 100 to 500. A refill discards whatever is left of
// the old pool.
void LotteryManager::InitBoxReward() {
    Random& r = GetScene()->random;
    boxReward.clear();
    SkinsManager* skins = SkinsManager::GetInstance();
    if (skins && !skins->IsSkinAllUnLock()) {
        int32_t skin = skins->RandomSkinIndex();
        boxReward.push_back(skin);
        for (int i = 0; i < 8; ++i) boxReward.push_back(r.Range(100, 301));
        EventUtil::DispatchEvent(Config::SetBestReward_Code, {1, skin});
    } else {
        for (int i = 0; i < 9; ++i) boxReward.push_back(r.Range(100, 501));
        EventUtil::DispatchEvent(Config::SetBestReward_Code,
                                 {0, *std::max_element(boxReward.begin(), boxReward.end())});
    }
}

void LotteryManager::Lotterying(int32_t boxIndex) {
    // Check the pool before spending: a key paid for an empty pool would buy nothing.
    if (boxReward.empty()) {
        Log::Error("奖池已空，第" + std::to_string(boxIndex + 1) + "个宝箱不开启，钥匙未扣除");
        return;
    }
    if (KeyManager* keys = KeyManager::GetInstance()) keys->SubNowKeyCount();
    size_t at = static_cast<size_t>(GetScene()->random.Range(0, static_cast<int>(boxReward.size())));
    int32_t prize = boxReward[at];
    // The number alone tells the kind of prize, since skins are numbered 1 to 6 and gold starts at
    // 100: 4 unlocks skin 4, 250 adds 250 gold. Any gold range starting lower would break this
    // split.
    if (prize < 100) {
        if (SkinsManager* skins = SkinsManager::GetInstance()) skins->UnlockSkin(prize);
        EventUtil::DispatchEvent(Config::SetLotteryResult_Code, {boxIndex, 1, prize});
    } else {
        if (GoldManager* gold = GoldManager::GetInstance()) gold->AddGold(prize);
        EventUtil::DispatchEvent(Config::SetLotteryResult_Code, {boxIndex, 0, prize});
    }
    boxReward.erase(boxReward.begin() + static_cast<std::ptrdiff_t>(at));
}

void LotteryManager::Update() {
    if (auto* in = GetScene()->GetService<engine::Input>(); in && in->GetKeyDown("C")) InitBoxReward();
}
