// SliceGameHooks: scene-service lookup with a do-nothing default.
#include "slicing/SliceGameHooks.h"

#include "engine/scene/Scene.h"

// Falls back to one static default object, shared by a null scene and scenes without hooks, so
// callers need no null check.
SliceGameHooks& SliceGameHooks::Of(const engine::Scene* scene) {
    static SliceGameHooks defaults;
    SliceGameHooks* installed = scene ? scene->GetService<SliceGameHooks>() : nullptr;
    return installed ? *installed : defaults;
}

void SliceGameHooks::Install(engine::Scene& scene, SliceGameHooks* hooks) {
    scene.SetService<SliceGameHooks>(hooks);
}
