// SceneSystem: an engine service that joins the frame at fixed stages (input, tweens, physics, drawing).
#pragma once

namespace engine {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Frame order: PreUpdate -> (starts, Update) -> AfterUpdate -> Simulate -> (LateUpdate) -> Render ->
    // EndFrame.
    virtual void PreUpdate(Scene&) {}
    virtual void AfterUpdate(Scene&, float /*dt*/) {}  // tweens and timers
    virtual void Simulate(Scene&, float /*dt*/) {}     // fixed physics steps and their callbacks
    virtual void Render(Scene&) {}
    virtual void EndFrame(Scene&) {}
    // Lower runs first within a stage.
    virtual int GetOrder() const { return 0; }
};

}  // namespace engine
