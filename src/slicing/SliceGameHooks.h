// SliceGameHooks: what the slicing kit asks of the level side (the slice budget, the lead, the scissors
// hint). The level side installs its implementation as a scene service; without one the defaults apply:
// slicing is allowed and nothing else happens.
#pragma once
#include "base/Vec2.h"

namespace engine {
class Scene;
}

class SliceGameHooks {
public:
    virtual ~SliceGameHooks() = default;

    // Slices left in the level (nowSliceCount). The controller ignores strokes at 0.
    virtual int GetSliceCount() { return 1; }
    // Called when a slice is about to make pieces: starts the lead's walk and fail timer unless it is
    // already walking. True only when this call started it; the kit then publishes "SET_TIPSBTN_HIDE".
    virtual bool StartLeadIfIdle() { return false; }
    // A straight stroke that cut something: one slice of the budget.
    virtual void SubSliceCount() {}
    // The scissors hint along the stroke that was just charged (LevelManager.ShowScissor(a, b, 0)).
    virtual void ShowScissor(Vec2 /*a*/, Vec2 /*b*/, float /*angle*/) {}

    // The scene's installed hooks, looked up on every call (installation order is free), or the
    // do-nothing defaults.
    static SliceGameHooks& Of(const engine::Scene* scene);
    // Installs hooks for a scene (nullptr removes them). The caller keeps them alive while installed.
    static void Install(engine::Scene& scene, SliceGameHooks* hooks);
    // The playing flag of the game root; false without a game root.
    static bool IsPlaying();
};
