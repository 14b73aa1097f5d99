// SliceGameHooks: what the slicing kit asks of the game (the playing flag, the slice budget, the lead, the
// tips button, the scissors hint). The kit knows nothing else of the game: the level side installs its
// implementation as a scene service; without one the defaults apply: slicing is allowed and nothing else
// happens.
#pragma once
#include "base/Vec2.h"

namespace engine {
class Scene;
}

class SliceGameHooks {
public:
    virtual ~SliceGameHooks() = default;

    // Whether strokes are handled at all (the game root's playing flag).
    virtual bool IsPlaying() { return true; }
    // Slices left in the level (nowSliceCount). The controller ignores strokes at 0.
    virtual int GetSliceCount() { return 1; }
    // Called when a slice is about to make pieces: starts the lead's walk and fail timer unless it is
    // already walking. True only when this call started it; the kit then calls HideTipsButton.
    virtual bool StartLeadIfIdle() { return false; }
    // Play has begun: the tips button goes.
    virtual void HideTipsButton() {}
    // A straight stroke that cut something: one slice of the budget.
    virtual void SubSliceCount() {}
    // The scissors hint along the stroke that was just charged (LevelManager.ShowScissor(a, b, 0)).
    virtual void ShowScissor(Vec2 /*a*/, Vec2 /*b*/, float /*angle*/) {}

    // The scene's installed hooks, looked up on every call (installation order is free), or the
    // do-nothing defaults.
    static SliceGameHooks& Of(const engine::Scene* scene);
    // Installs hooks for a scene (nullptr removes them). The caller keeps them alive while installed.
    static void Install(engine::Scene& scene, SliceGameHooks* hooks);
};
