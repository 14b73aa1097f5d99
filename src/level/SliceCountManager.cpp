// SliceCountManager: count down, announce, and the one-second failure check.
#include "level/SliceCountManager.h"

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/tween/TweenSystem.h"
#include "level/LevelManager.h"

// Tracks the slices left in an attempt and turns running out into a failure. CreateLevel refills
// the count, LevelSliceHooks spends it, and both changes are announced by event.
void SliceCountManager::Start() {
    gameRoot = GameRoot::GetInstance();
    levelManager = LevelManager::GetInstance();
}

void SliceCountManager::InitSliceCount() {
    failCheck->Kill();
    LevelManager* lm = LevelManager::GetInstance();
    nowSliceCount = lm ? lm->GetSliceCount() : 0;
    EventUtil::DispatchEvent(Config::SetSliceCount_Code, {nowSliceCount});
}

void SliceCountManager::SubSliceCount() {
    nowSliceCount -= 1;
    EventUtil::DispatchEvent(Config::SetSliceCount_Code, {nowSliceCount});
    // From a budget of 3, the third cut lands here and starts the one-second wait.
    if (nowSliceCount == 0) {
        if (auto* tw = engine::TweenSystem::Of(*this))
            failCheck = tw->Delay(
                1.0f, [this] { CheckFail(); }, this);
    }
}

void SliceCountManager::CheckFail() {
    GameRoot* root = GameRoot::GetInstance();
    // Play that ended during the wait is not failed.
    if (!root || !root->GetIsPlaying()) return;
    Log::Error("游戏失败");
    EventUtil::DispatchEvent(Config::SetGameFail_Code, {});
    // Cleared after the event, so its listeners still see play as on.
    root->SetIsPlaying(false);
}
