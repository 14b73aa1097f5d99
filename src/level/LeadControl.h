// LeadControl: the walking character. It waits (kinematic) until the first slice, then after the
// level's delay becomes dynamic and walks, pushed along its facing by every plank it touches;
// entering the end point wins. A fail timer started with the first slice fails the level 8 s on.
#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteAnimator;
}  // namespace engine
class LevelManager;

class LeadControl : public engine::ComponentT<LeadControl> {
public:
    static constexpr std::string_view kTypeName = "LeadControl";

    bool isStartMove = false;

    void StartMove(float interval);
    void StartFailTimer();
    void StopFailTimer();
    void StoptMove();
    bool IsFailTimerRunning() const { return failSeq->IsActive(); }

    void Awake() override;
    void Start() override;
    void OnCollisionStay2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnDestroy() override;

    static constexpr float force = 50;  // the push when the walk starts

private:
    void TurnDirection();
    static bool IsPlank(const engine::GameObject* o);

    engine::NotCopied<engine::Collider2D*> collider2D;
    engine::NotCopied<engine::Rigidbody2D*> rigidbody2D;
    engine::NotCopied<engine::SpriteAnimator*> animator;
    engine::NotCopied<engine::SequenceHandle> failSeq;
    engine::NotCopied<engine::SequenceHandle> startSeq;
    engine::NotCopied<LevelManager*> levelManager;
};
