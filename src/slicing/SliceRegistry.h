// SliceRegistry: what the slicing kit tracks per scene: the enabled sliceable objects in enabling order
// and the scene's input controller. A scene service made on first use, so two scenes in one process
// share nothing.
#pragma once
#include <vector>

namespace engine {
class Scene;
}
class Cleavix;
class CleavixController;

class SliceRegistry {
public:
    // The scene's registry, made on first use.
    static SliceRegistry& Of(engine::Scene& scene);
    // The scene's registry if it has one (nullptr scene: none).
    static SliceRegistry* Find(const engine::Scene* scene);

    void Add(Cleavix* c) { sliceables.push_back(c); }
    // Removes the first occurrence.
    void Remove(Cleavix* c);
    const std::vector<Cleavix*>& Sliceables() const { return sliceables; }

    // The controller made last in the scene (nullptr when it went away).
    CleavixController* controller = nullptr;

private:
    std::vector<Cleavix*> sliceables;
};
