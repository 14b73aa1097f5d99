// LevelManager: catalogue load at start-up, level building and completion.
#include "level/LevelManager.h"

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "level/SliceCountManager.h"
#include "progress/BgManager.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/SavedValues.h"
#include "progress/SkinsManager.h"
#include "progress/StarsManager.h"
#include "services/AudioManager.h"
#include "services/PhonePluginHelper.h"
#include "slicing/CleavixController.h"

using engine::GameObject;
using engine::Vec3;

// Loads the level catalogue and the saved position in it, then builds, clears and completes levels
// from that state. InitLevel, registered with the start-up sequence, fills the tuning table and
// the template lists, which CreateLevel indexes by nowLevel. The built objects are held through
// weak handles, which the hint and clearing methods test before use. SucceedLevel moves nowLevel
// on and saves it but builds nothing; a later CreateLevel call picks up the new number.
void LevelManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::LevelInit, "LevelManager.InitLevel", this, [this] { InitLevel(); });
}

void LevelManager::Start() { ResolveParents(); }

// Looks up just the handles that are empty, so CreateLevel can call it again before each build at
// little cost.
void LevelManager::ResolveParents() {
    // Found by name whatever their activation: the UI hides the play panel at start-up.
    engine::Scene* scene = GetScene();
    if (!levelParent->Get()) *levelParent = scene->Find("PlayInterfacePanel");
    if (!plankParent->Get()) *plankParent = scene->Find("plankParent");
}

const LevelConfig& LevelManager::GetConfig() const {
    // Static because the function returns a reference; a level without a table entry gets the
    // struct's defaults of 3 slices, 0.5 s and push 10.
    static const LevelConfig fallback;
    auto it = levelConfigDic.find(nowLevel);
    return it == levelConfigDic.end() ? fallback : it->second;
}

// Running this again rebuilds the table and both lists, which drops whatever OverrideLevel had put
// in.
void LevelManager::InitLevel() {
    levelConfigDic = LevelConfig::BuildTable();
    engine::PrefsStore& store = SavedValues::Store(this);
    if (auto v = SavedValues::ReadInt(store, "NowLevel")) {
        nowLevel = *v;
        // A level that does not exist starts the game over at level 1 (the key is left as it is).
        if (nowLevel < 1 || nowLevel > Config::maxLevel) {
            SavedValues::LogDamage("NowLevel", std::to_string(nowLevel) + " 不是 1-30，按 1 处理");
            nowLevel = 1;
        }
        Log::Info("游戏进行到第" + std::to_string(nowLevel) + "关");
    } else {
        nowLevel = 1;
        Log::Info("无关卡记录，重置为第1关");
    }
    unlockedLevel = SavedValues::ReadIntInRange(store, "UnlockedLevel", 1, Config::maxLevel).value_or(1);
    EventUtil::DispatchEvent(Config::SetUnlockedLevel_Code, {unlockedLevel});
    InitRewardProgress();

    levelObjList.clear();
    plankObjList.clear();
    engine::Resources* res = GetScene()->GetService<engine::Resources>();
    for (int i = 1; i <= Config::maxLevel; ++i) {
        // A failed load still takes its slot, so level i stays at index i - 1; CreateLevel checks
        // the slot for null.
        levelObjList.push_back(res ? res->LoadTemplate("Levels/level" + std::to_string(i)) : nullptr);
        plankObjList.push_back(res ? res->LoadTemplate("Levels/plank" + std::to_string(i)) : nullptr);
    }
}

void LevelManager::OverrideLevel(int n, const GameObject* level, const GameObject* plank,
                                 LevelConfig config) {
    // The lists are empty until InitLevel has run, so an earlier call changes nothing.
    if (n < 1 || n > static_cast<int>(levelObjList.size())) return;
    levelObjList[static_cast<size_t>(n - 1)] = level;
    plankObjList[static_cast<size_t>(n - 1)] = plank;
    config.levelNum = n;
    levelConfigDic[n] = config;
}

void LevelManager::InitRewardProgress() {
    rewardProgress = 5;
    // The field counts wins still to go, while the event carries wins already made, here 5 - 5 =
    // 0.
    EventUtil::DispatchEvent(Config::SetRewardProgress_Code, {5 - rewardProgress});
}

// Does not remove an earlier level; ResetLevel clears first for that reason. nowLevel must already
// be set, since the slice refill reads the budget through it.
void LevelManager::CreateLevel(bool isReset) {
    ResolveParents();
    engine::Scene* scene = GetScene();
    // A stroke held from the last level must not cut into this one.
    if (CleavixController* controller = CleavixController::Of(scene)) controller->CancelStroke();
    if (auto* slices = SliceCountManager::GetInstance()) slices->InitSliceCount();
    // Five wins bring the countdown to 0. The new round and new background wait for the next
    // build, not for the win itself.
    if (rewardProgress == 0) {
        if (auto* bg = BgManager::GetInstance()) bg->RandomBgIndex();
        InitRewardProgress();
    }
    EventUtil::DispatchEvent(Config::SetLevelText_Code, {nowLevel});
    if (auto* plugin = PhonePluginHelper::GetInstance()) {
        plugin->SetLevel(nowLevel);
        plugin->MissionOnBegin(std::to_string(nowLevel));
    }

    createObjIndex = nowLevel - 1;
    // A missing template stops only the building of objects; the budget refill and the level text
    // event have already gone out.
    if (createObjIndex < 0 || createObjIndex >= static_cast<int>(levelObjList.size()) ||
        !levelObjList[static_cast<size_t>(createObjIndex)]) {
        Log::Error("关卡模板缺失: level" + std::to_string(nowLevel));
        return;
    }
    GameObject* parent = levelParent->Get();
    GameObject* level = scene->Instantiate(*levelObjList[static_cast<size_t>(createObjIndex)]);
    level->SetName("level" + std::to_string(nowLevel));
    if (parent) level->SetParent(parent, true);
    // Local values are relative to the parent, so they are set after parenting.
    level->transform.SetLocalPosition({0, 0, 0});
    level->transform.SetLocalEulerAngles({0, 0, 0});
    level->transform.SetLocalScale({1, 1, 1});
    *nowLevelObj = level;

    *nowTipLineObj = level->Find("tipLine");
    *nowScissorObj = level->Find("scissor");
    // The tip line appears only on a retry, and only on levels 1 to 3.
    if (isReset && nowLevel <= 3) ShowTipLine();

    GameObject* leadPoint = level->Find("leadPoint");
    GameObject* plankPoint = level->Find("plankPoint");

    SkinsManager* skins = SkinsManager::GetInstance();
    const GameObject* skin = skins ? skins->GetNowUsedSkin() : nullptr;
    if (skin && leadPoint) {
        GameObject* lead = scene->Instantiate(*skin);
        lead->SetName("lead");
        lead->SetParent(level, true);
        lead->transform.SetPosition(leadPoint->transform.GetPosition());
        lead->transform.SetLocalEulerAngles({0, 0, 0});
        lead->transform.SetLocalScale({100, 100, 100});
        // Turning comes after the angles are zeroed, or the zeroing would wipe out the facing
        // taken from leadPoint.
        lead->transform.SetRight(leadPoint->transform.GetRight());
        *nowLeadObj = lead;
    } else {
        Log::Error("主角或起点缺失: level" + std::to_string(nowLevel));
    }

    const GameObject* plankTmpl = createObjIndex < static_cast<int>(plankObjList.size())
                                      ? plankObjList[static_cast<size_t>(createObjIndex)]
                                      : nullptr;
    if (plankTmpl && plankPoint) {
        GameObject* plank = scene->Instantiate(*plankTmpl);
        plank->SetName("plank");
        GameObject* pp = plankParent->Get();
        // The plank hangs under plankParent, not under the level, so ClearNowLevelObj has to empty
        // that parent separately.
        if (pp) plank->SetParent(pp, true);
        Vec3 at = plankPoint->transform.GetPosition();
        // The level's marker gives x and y, but depth comes from plankParent, or is 0 without one.
        plank->transform.SetPosition({at.x, at.y, pp ? pp->transform.GetPosition().z : 0.0f});
        plank->transform.SetLocalEulerAngles({0, 0, 0});
        plank->transform.SetLocalScale({1, 1, 1});
    }
}

// nowLevel is untouched, so the same level comes back with a full budget.
void LevelManager::ResetLevel() {
    ClearNowLevelObj();
    CreateLevel(true);
}

void LevelManager::ClearNowLevelObj() {
    engine::Scene* scene = GetScene();
    if (GameObject* level = nowLevelObj->Get()) scene->Destroy(level);
    if (GameObject* pp = plankParent->Get())
        for (size_t i = 0; i < pp->GetChildCount(); ++i) scene->Destroy(pp->GetChild(i));
    // The cleared level's pictures (skins, backgrounds) that nothing shows any more are let go.
    if (auto* cache = scene->GetService<engine::TextureCache>()) cache->ReleaseUnusedSoon();
}

void LevelManager::SucceedLevel() {
    if (auto* plugin = PhonePluginHelper::GetInstance()) plugin->MissionOnCompleted(std::to_string(nowLevel));
    // Kept aside because nowLevel advances further down, while the delayed event must still name
    // the level just won.
    const int level = nowLevel;
    SliceCountManager* slices = SliceCountManager::GetInstance();
    // With 2 slices left this gives 3 stars, with none left 1; a missing slice manager counts as
    // none left.
    const int stars = StarsForSlicesLeft(slices ? slices->GetNowSliceCount() : 0);
    StarsManager* starsMgr = StarsManager::GetInstance();
    // A replay can raise the stored stars but not lower them.
    if (starsMgr && starsMgr->GetStarInLevel(level) < stars) starsMgr->SetStarInLevel(level, stars);
    // The win's gold is worked out as always, and, as always, not credited: only the lottery pays.
    if (auto* gold = GoldManager::GetInstance()) gold->AddGoldSucceed(stars);

    const int before = rewardProgress;
    rewardProgress -= 1;
    // The countdown starts at 5, so it reads 3 before the third win of a round, and that win earns
    // the key.
    if (before == 3)
        if (auto* keys = KeyManager::GetInstance()) keys->AddNowKeyCount(1);

    if (auto* tw = engine::TweenSystem::Of(*this)) {
        tw->Delay(
            0.5f,
            [this, level, stars] {
                // level and stars are copies made at the win, but rewardProgress is read when the
                // delay ends.
                EventUtil::DispatchEvent(Config::SetGameSucceed_Code, {level, stars, 5 - rewardProgress});
            },
            this);
    }

    // The last level wraps round to 1.
    nowLevel = nowLevel == Config::maxLevel ? 1 : nowLevel + 1;
    SavedValues::Store(this).SetInt("NowLevel", nowLevel);
    Log::Info("成功通关，下一关为第" + std::to_string(nowLevel) + "关");

    // Winning level 7 with 7 unlocked unlocks 8 and records 0 stars for it. Replaying an earlier
    // level, or wrapping to 1, leaves the unlocked level alone.
    if (unlockedLevel < nowLevel && unlockedLevel < Config::maxLevel) {
        unlockedLevel = nowLevel;
        SavedValues::Store(this).SetInt("UnlockedLevel", unlockedLevel);
        EventUtil::DispatchEvent(Config::SetUnlockedLevel_Code, {unlockedLevel});
        if (starsMgr) starsMgr->SetStarInLevel(unlockedLevel, 0);
    }
}

void LevelManager::ShowTipLine() {
    if (GameObject* tip = nowTipLineObj->Get()) tip->SetActive(true);
}

void LevelManager::ShowScissor(Vec2 p0, Vec2 p1, float z) {
    if (auto* audio = AudioManager::GetInstance()) audio->PlayAudioEffect("Slider");
    GameObject* scissor = nowScissorObj->Get();
    if (!scissor) return;
    scissor->SetActive(true);
    scissor->transform.SetPosition({p0.x, p0.y, z});
    Vec3 dir{p1.x - p0.x, p1.y - p0.y, 0};
    // A stroke of almost no length has no direction to turn to, so the scissor keeps its rotation.
    if (dir.Length() > 1e-6f) {
        // The turn is measured from the current up direction and added to the current rotation, so
        // it works from whatever angle the last cut left.
        scissor->transform.SetRotation(engine::Quat::FromTo(scissor->transform.GetUp(), dir) *
                                       scissor->transform.GetRotation());
    }
    if (auto* tw = engine::TweenSystem::Of(*this)) {
        // The level may be cleared during the half-second glide; the weak handle then yields null
        // and the hiding is skipped.
        engine::Weak<GameObject> weak = scissor;
        tw->Move(scissor, {p1.x, p1.y, z}, 0.5f).OnComplete([weak] {
            if (GameObject* s = weak.Get()) s->SetActive(false);
        });
    }
}
