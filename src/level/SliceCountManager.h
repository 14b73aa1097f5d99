// SliceCountManager: slices left in the level being played. Once the last one is spent it
// checks a second later whether play still goes on, and if so fails the level.
#pragma once
#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/tween/SequenceHandle.h"

class GameRoot;
class LevelManager;

class SliceCountManager : public engine::ComponentT<SliceCountManager>,
                          public GuardedSingleton<SliceCountManager> {
public:
    static constexpr std::string_view kTypeName = "SliceCountManager";

    // Refills from the current level's budget. A failure check still pending from the previous
    // attempt is dropped here, so it can never fail the attempt that follows.
    void InitSliceCount();
    int GetNowSliceCount() const { return nowSliceCount; }
    void SubSliceCount();
    bool IsFailCheckPending() const { return failCheck->IsActive(); }

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    void CheckFail();
    int nowSliceCount = 0;
    engine::NotCopied<GameRoot*> gameRoot;
    engine::NotCopied<LevelManager*> levelManager;
    engine::NotCopied<engine::SequenceHandle> failCheck;
};
