// SkinsManager: the six skins (0 locked, 1 owned, 2 in use), the price of the next purchase and
// the skin templates. Saves "SkinsList" and "UnlockGold".
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class SkinsManager : public engine::ComponentT<SkinsManager>, public GuardedSingleton<SkinsManager> {
public:
    static constexpr std::string_view kTypeName = "SkinsManager";
    using States = std::array<int32_t, 6>;

    void InitSkin();
    static std::string ArrToStr(const States& array);
    int32_t GetUsedSkinIndex() const { return usedSkinIndex; }
    // The template of the skin in use (nullptr if its resource is missing).
    const engine::GameObject* GetNowUsedSkin() const;
    int32_t GetUnlockGold() const { return unlockGold; }
    void AddUnlockGold();
    void UseOrCancelSkin(int32_t index, bool isOn);
    void UnlockSkin(int32_t index);
    bool IsSkinAllUnLock() const;
    // A locked skin drawn uniformly; callers make sure one is locked (otherwise answers the skin in use).
    int32_t RandomSkinIndex();
    void PrintArray(const States& array) const;

    const States& GetSkinsList() const { return skinsList; }
    int32_t GetSkinState(int32_t index) const { return index >= 1 && index <= 6 ? skinsList[index - 1] : 0; }

    // Repairs a loaded list so exactly one skin is in use (see the .cpp); public for tests.
    static States RepairStates(const std::vector<int32_t>& loaded, bool& changed, std::string& why);

    void Awake() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    States skinsList{2, 0, 0, 0, 0, 0};
    int32_t usedSkinIndex = 1;
    int32_t unlockGold = 500;
    std::array<const engine::GameObject*, 6> skinObj{};
};
