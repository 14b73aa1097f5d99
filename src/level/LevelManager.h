// LevelManager: the level catalogue (tuning table, templates, current and unlocked level) and
// the level lifecycle: build, reset, clear, win, and the tip-line and scissor hints.
#pragma once
#include <map>
#include <vector>

#include "base/Vec2.h"
#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "level/LevelConfig.h"

class SliceCountManager;
class StarsManager;
class GoldManager;
class SkinsManager;

class LevelManager : public engine::ComponentT<LevelManager>, public GuardedSingleton<LevelManager> {
public:
    static constexpr std::string_view kTypeName = "LevelManager";

    // Catalogue.
    void InitLevel();
    int GetSliceCount() const { return GetConfig().sliceCount; }
    float GetLeadInterval() const { return GetConfig().leadInterval; }
    float GetPlankForce() const { return GetConfig().plankForce; }
    int GetNowLevel() const { return nowLevel; }
    int GetUnlockedLevel() const { return unlockedLevel; }
    int GetRewardProgress() const { return rewardProgress; }
    void SetNowLevel(int level) { nowLevel = level; }
    const LevelConfig& GetConfig() const;
    // Puts other templates and tuning in level n's place (a level being edited, or one from a
    // file); the templates stay the caller's and must outlive their use.
    void OverrideLevel(int n, const engine::GameObject* level, const engine::GameObject* plank,
                       LevelConfig config);

    // Lifecycle.
    void CreateLevel(bool isReset);
    void ResetLevel();
    void ClearNowLevelObj();
    void SucceedLevel();
    void InitRewardProgress();
    void ShowTipLine();
    void ShowScissor(Vec2 p0, Vec2 p1, float z);
    engine::GameObject* GetNowLeadObj() const { return nowLeadObj->Get(); }
    engine::GameObject* GetNowLevelObj() const { return nowLevelObj->Get(); }
    engine::GameObject* GetPlankParent() const { return plankParent->Get(); }
    // Stars for a win with this many slices left: 3 from 2 left, else left + 1.
    static int StarsForSlicesLeft(int slicesLeft) { return slicesLeft >= 2 ? 3 : slicesLeft + 1; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    void ResolveParents();

    std::map<int, LevelConfig> levelConfigDic;
    std::vector<const engine::GameObject*> levelObjList;
    std::vector<const engine::GameObject*> plankObjList;
    int nowLevel = 1;
    int unlockedLevel = 1;
    int rewardProgress = 5;
    int createObjIndex = 0;
    engine::NotCopied<engine::Weak<engine::GameObject>> nowLevelObj;
    engine::NotCopied<engine::Weak<engine::GameObject>> nowLeadObj;
    engine::NotCopied<engine::Weak<engine::GameObject>> nowTipLineObj;
    engine::NotCopied<engine::Weak<engine::GameObject>> nowScissorObj;
    engine::NotCopied<engine::Weak<engine::GameObject>> levelParent;
    engine::NotCopied<engine::Weak<engine::GameObject>> plankParent;
};
