// SliceRegistry: lookup as a scene service.
#include "slicing/SliceRegistry.h"

#include <algorithm>
#include <memory>

#include "engine/scene/Scene.h"

// Looks up the registry in two ways: Of creates and attaches a missing one, while Find only looks
// and may answer nullptr. Remove ignores an object that is not listed.
SliceRegistry& SliceRegistry::Of(engine::Scene& scene) {
    if (SliceRegistry* r = scene.GetService<SliceRegistry>()) return *r;
    return *scene.AddService(std::make_unique<SliceRegistry>());
}

SliceRegistry* SliceRegistry::Find(const engine::Scene* scene) {
    return scene ? scene->GetService<SliceRegistry>() : nullptr;
}

// Erasing shifts later entries down, so a loop over Sliceables must not remove entries as it goes
// without allowing for that.
void SliceRegistry::Remove(Cleavix* c) {
    auto it = std::find(sliceables.begin(), sliceables.end(), c);
    if (it != sliceables.end()) sliceables.erase(it);
}
