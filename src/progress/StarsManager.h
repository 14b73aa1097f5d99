// StarsManager: best stars per level reached, and the star-reward bar with the skin it offers.
// Saves "StarsList", "StarRewardProgress" and "StarRewardSkinIndex".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Component.h"

class StarsManager : public engine::ComponentT<StarsManager>, public GuardedSingleton<StarsManager> {
public:
    static constexpr std::string_view kTypeName = "StarsManager";

    void InitStars();
    static int32_t GetTotalAdd(const std::vector<int32_t>& list);
    int32_t GetAllStarCount() const { return GetTotalAdd(starsList); }
    // Stars of a level already reached (0 for a level beyond the list).
    int32_t GetStarInLevel(int32_t level) const;
    void SetStarInLevel(int32_t level, int32_t count);
    static std::string ListToStr(const std::vector<int32_t>& list);
    void SetStarRewardSkinIndex();
    void SetStarRewardProgress(int32_t starCount, bool isReset);
    bool IsRewardStarSkin() const;
    int32_t GetStarRewardSkinIndex() const { return starRewardSkinIndex; }
    int32_t GetStarRewardProgress() const { return starRewardProgress; }
    const std::vector<int32_t>& GetStarsList() const { return starsList; }

    void Awake() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    void PadToUnlockedLevel(engine::PrefsStore& store);

    std::vector<int32_t> starsList;
    int32_t starRewardProgress = 0;
    int32_t starRewardSkinIndex = 1;
};
