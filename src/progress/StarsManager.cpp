// StarsManager: stars list with running totals, the 15-star bar and its offered skin.
#include "progress/StarsManager.h"

#include <algorithm>

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "progress/SavedValues.h"
#include "progress/SkinsManager.h"

// Keeps the stars of each level and the reward bar that leads to a skin. InitStars loads both,
// publishing each level with the total so far, then settles which skin is offered. Afterwards
// SetStarInLevel and SetStarRewardProgress save and publish each change, IsRewardStarSkin tells
// when the offer can be claimed, and SetStarRewardSkinIndex picks the next one. InitStars asks
// SkinsManager what is owned, so the skin list has to be loaded before it runs.
void StarsManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::StarsInit, "StarsManager.InitStars", this, [this] { InitStars(); });
}

int32_t StarsManager::GetTotalAdd(const std::vector<int32_t>& list) {
    int32_t total = 0;
    for (int32_t v : list) total += v;
    return total;
}

std::string StarsManager::ListToStr(const std::vector<int32_t>& list) { return SavedValues::JoinList(list); }

void StarsManager::InitStars() {
    engine::PrefsStore& store = SavedValues::Store(this);
    SkinsManager* skins = SkinsManager::GetInstance();
    const bool allOwned = skins && skins->IsSkinAllUnLock();

    starsList.clear();
    if (auto text = SavedValues::ReadString(store, "StarsList")) {
        int32_t running = 0;
        int32_t k = 0;
        std::vector<int32_t> loaded = SavedValues::ParseList(*text, "StarsList");
        // One entry per level: entries past the last level are damage, and are dropped.
        if (loaded.size() > static_cast<size_t>(Config::maxLevel)) {
            SavedValues::LogDamage("StarsList", "有 " + std::to_string(loaded.size()) + " 项，多于 " +
                                                    std::to_string(Config::maxLevel) + " 关，只取前 " +
                                                    std::to_string(Config::maxLevel) + " 项");
            loaded.resize(Config::maxLevel);
        }
        for (int32_t v : loaded) {
            // A level holds 0 to 3 stars; anything else loads clamped into that range.
            if (v < 0 || v > 3) {
                SavedValues::LogDamage(
                    "StarsList", "第" + std::to_string(k + 1) + "项 " + std::to_string(v) + " 不是 0-3");
                v = std::clamp(v, 0, 3);
            }
            starsList.push_back(v);
            running += v;
            ++k;
            // k is already advanced, so it is the 1-based level. A saved "3,2" publishes {1, 3, 3}
            // and then {2, 2, 5}.
            EventUtil::DispatchEvent(Config::SetStarsCount_Code, {k, v, running});
        }
    } else {
        starsList.push_back(0);
        EventUtil::DispatchEvent(Config::SetStarsCount_Code, {1, 0, 0});
    }
    PadToUnlockedLevel(store);

    if (auto v = SavedValues::ReadIntInRange(store, "StarRewardProgress", 0, Config::starRewardCount)) {
        starRewardProgress = *v;
    } else {
        // With no saved progress the bar starts empty, or full when every skin is owned, the same
        // state SetStarRewardProgress holds it in.
        starRewardProgress = allOwned ? Config::starRewardCount : 0;
    }
    EventUtil::DispatchEvent(Config::SetStarRewardSkinProgress_Code, {starRewardProgress});

    std::optional<int32_t> offered = SavedValues::ReadInt(store, "StarRewardSkinIndex");
    if (offered && (*offered < 1 || *offered > Config::allSkinsCount)) {
        // Not a skin: draw one as if nothing were saved.
        SavedValues::LogDamage("StarRewardSkinIndex", std::to_string(*offered) + " 不是 1-6，重新抽取");
        offered.reset();
    }
    if (offered) {
        starRewardSkinIndex = *offered;
    } else if (skins) {
        // This offer is kept in memory only; SetStarRewardSkinIndex is what writes one to the
        // store.
        starRewardSkinIndex = allOwned ? skins->GetUsedSkinIndex() : skins->RandomSkinIndex();
    }
    EventUtil::DispatchEvent(Config::SetStarRewardSkinIndex_Code, {starRewardSkinIndex});
}

// The list holds one entry per unlocked level; a shorter one would put later stars against the wrong
// level, so it is padded with zeros (in memory only, like every damaged value). The level side owns
// "UnlockedLevel" and logs its damage; here it is only read.
void StarsManager::PadToUnlockedLevel(engine::PrefsStore& store) {
    std::optional<int32_t> stored;
    if (store.GetKind("UnlockedLevel") == engine::PrefsStore::Kind::Int)
        stored = store.GetInt("UnlockedLevel");
    // A missing or non-integer level counts as 1, and the clamp bounds how many zeros a damaged
    // level can add.
    const int32_t unlocked = std::clamp(stored.value_or(1), 1, Config::maxLevel);
    const auto have = static_cast<int32_t>(starsList.size());
    if (have >= unlocked) return;
    SavedValues::LogDamage(
        "StarsList", std::to_string(have) + " 项少于已解锁的 " + std::to_string(unlocked) + " 关，补 0");
    // Computed once because the added zeros cannot change it. With {3, 1} and four levels
    // unlocked, levels 3 and 4 are published with 0 stars and a total of 4.
    const int32_t total = GetAllStarCount();
    for (int32_t k = have + 1; k <= unlocked; ++k) {
        starsList.push_back(0);
        EventUtil::DispatchEvent(Config::SetStarsCount_Code, {k, 0, total});
    }
}

int32_t StarsManager::GetStarInLevel(int32_t level) const {
    if (level < 1 || level > static_cast<int32_t>(starsList.size())) return 0;
    return starsList[static_cast<size_t>(level - 1)];
}

void StarsManager::SetStarInLevel(int32_t level, int32_t count) {
    if (level < 1) return;
    if (static_cast<int32_t>(starsList.size()) < level) {
        // Appends one entry, which lands on the right level only when level is the list size plus
        // one; the padding at load keeps the list long enough for that.
        starsList.push_back(count);
    } else {
        // Replaces the old count without comparing, so a lower count overwrites a higher one.
        starsList[static_cast<size_t>(level - 1)] = count;
    }
    SavedValues::Store(this).SetString("StarsList", ListToStr(starsList));
    EventUtil::DispatchEvent(Config::SetStarsCount_Code, {level, count, GetAllStarCount()});
}

void StarsManager::SetStarRewardSkinIndex() {
    SkinsManager* skins = SkinsManager::GetInstance();
    if (!skins) return;
    starRewardSkinIndex = skins->IsSkinAllUnLock() ? skins->GetUsedSkinIndex() : skins->RandomSkinIndex();
    SavedValues::Store(this).SetInt("StarRewardSkinIndex", starRewardSkinIndex);
    EventUtil::DispatchEvent(Config::SetStarRewardSkinIndex_Code, {starRewardSkinIndex});
}

void StarsManager::SetStarRewardProgress(int32_t starCount, bool isReset) {
    SkinsManager* skins = SkinsManager::GetInstance();
    if (skins && skins->IsSkinAllUnLock()) {
        // With every skin owned the bar is pinned full, and both starCount and isReset are
        // ignored.
        starRewardProgress = Config::starRewardCount;
    } else {
        starRewardProgress =
            std::min(starRewardProgress + starCount, static_cast<int32_t>(Config::starRewardCount));
        // Applied after the sum, so a reset gives 0 whatever starCount is. Without it, a 15-star
        // bar at 13 that gains 4 stops at 15 and the extra 2 are lost.
        if (isReset) starRewardProgress = 0;
    }
    SavedValues::Store(this).SetInt("StarRewardProgress", starRewardProgress);
    EventUtil::DispatchEvent(Config::SetStarRewardSkinProgress_Code, {starRewardProgress});
}

bool StarsManager::IsRewardStarSkin() const {
    SkinsManager* skins = SkinsManager::GetInstance();
    // A full bar is not enough, since it also stays full once all skins are owned and there is
    // nothing left to give.
    return starRewardProgress >= Config::starRewardCount && skins && !skins->IsSkinAllUnLock();
}
