// LevelSliceHooks: slice budget, lead start and scissors hint for the slicing kit.
#include "level/LevelSliceHooks.h"

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "level/LeadControl.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"

bool LevelSliceHooks::IsPlaying() {
    GameRoot* root = GameRoot::GetInstance();
    return root && root->GetIsPlaying();
}

int LevelSliceHooks::GetSliceCount() {
    // No budget manager, no level in play: nothing may be cut.
    SliceCountManager* slices = SliceCountManager::GetInstance();
    return slices ? slices->GetNowSliceCount() : 0;
}

bool LevelSliceHooks::StartLeadIfIdle() {
    LevelManager* lm = LevelManager::GetInstance();
    engine::GameObject* lead = lm ? lm->GetNowLeadObj() : nullptr;
    LeadControl* control = lead ? lead->GetComponent<LeadControl>() : nullptr;
    // Started once per lead: later cuts neither restart the walk nor the fail timer.
    if (!control || control->isStartMove) return false;
    control->StartMove(lm->GetLeadInterval());
    control->StartFailTimer();
    return true;
}

void LevelSliceHooks::HideTipsButton() { EventUtil::DispatchEvent(Config::SetTipsBtnHide_Code); }

void LevelSliceHooks::SubSliceCount() {
    if (SliceCountManager* slices = SliceCountManager::GetInstance()) slices->SubSliceCount();
}

void LevelSliceHooks::ShowScissor(Vec2 a, Vec2 b, float z) {
    if (LevelManager* lm = LevelManager::GetInstance()) lm->ShowScissor(a, b, z);
}

void LevelSliceHooks::Awake() {
    if (engine::Scene* scene = GetScene()) SliceGameHooks::Install(*scene, this);
}

void LevelSliceHooks::OnDestroy() {
    engine::Scene* scene = GetScene();
    if (scene && &SliceGameHooks::Of(scene) == this) SliceGameHooks::Install(*scene, nullptr);
}
