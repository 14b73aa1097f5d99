// LeadControl: wait, delayed start, plank pushes, the win and the fail timer.
#include "level/LeadControl.h"

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "services/PhonePluginHelper.h"

// Drives a body that is held kinematic until a delayed start makes it dynamic and pushes it along
// its own right axis. Contact with planks adds further force, and reaching the end point stops
// both the movement and the fail timer before the level is reported as won. The start and fail
// delays sit in separate handles, so either can be cancelled without touching the other.
bool LeadControl::IsPlank(const engine::GameObject* o) {
    return o && o->GetTag().find("plank") != std::string::npos;
}

void LeadControl::Awake() {
    collider2D = GetGameObject()->GetComponent<engine::Collider2D>();
    rigidbody2D = GetGameObject()->GetComponent<engine::Rigidbody2D>();
    animator = GetGameObject()->GetComponentInChildren<engine::SpriteAnimator>(true);
    // Must follow the lookups above, since it uses the animator and the body they find.
    StoptMove();
}

void LeadControl::Start() { levelManager = LevelManager::GetInstance(); }

void LeadControl::StoptMove() {
    isStartMove = false;
    // A start still waiting for its delay is called off: a stopped lead stays stopped.
    startSeq->Kill();
    if (*animator) (*animator)->SetBool("isMove", false);
    if (engine::Rigidbody2D* rb = *rigidbody2D) {
        rb->SetVelocity({0, 0});
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
}

void LeadControl::StartMove(float interval) {
    // Set before the delay runs out, so true means a start was requested, not that the body is
    // already moving.
    isStartMove = true;
    auto* tw = engine::TweenSystem::Of(*this);
    if (!tw) return;
    // Bound to this component: once the lead is destroyed the delayed start never runs.
    startSeq = tw->Delay(
        interval,
        [this] {
            if (*animator) (*animator)->SetBool("isMove", true);
            if (engine::Rigidbody2D* rb = *rigidbody2D) {
                // The body must be dynamic before the force is added, because forces do not move a
                // kinematic one.
                rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
                // Read when the delay ends, so a turn made during the wait still decides the
                // direction.
                engine::Vec3 right = GetTransform().GetRight();
                rb->AddForce(Vec2{right.x, right.y} * force);
            }
        },
        this);
}

void LeadControl::StartFailTimer() {
    auto* tw = engine::TweenSystem::Of(*this);
    if (!tw) return;
    failSeq = tw->Delay(
        8.0f, [] { EventUtil::DispatchEvent(Config::SetGameFail_Code, {}); }, this);
}

void LeadControl::StopFailTimer() {
    if (failSeq->IsActive()) {
        failSeq->Pause();
        failSeq->Kill();
    }
    // Drops the old handle, so a second call finds no earlier timer to cancel.
    failSeq = engine::SequenceHandle();
}

void LeadControl::OnCollisionStay2D(const engine::Collision2D& c) {
    if (!IsPlank(c.gameObject)) return;
    engine::Rigidbody2D* rb = *rigidbody2D;
    if (!rb) return;
    LevelManager* lm = LevelManager::GetInstance();
    float push = lm ? lm->GetPlankForce() : 10.0f;
    engine::Vec3 right = GetTransform().GetRight();
    // Added again on each stay callback, so the push builds up for as long as contact lasts.
    rb->AddForce(Vec2{right.x, right.y} * push);
}

void LeadControl::OnCollisionExit2D(const engine::Collision2D& c) {
    if (!IsPlank(c.gameObject)) return;
    if (engine::Rigidbody2D* rb = *rigidbody2D) {
        rb->SetGravityScale(1);
        // Keeps the sideways speed and clears the vertical one: (3, 2) becomes (3, 0).
        rb->SetVelocity({rb->GetVelocity().x, 0});
    }
}

void LeadControl::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::GameObject* o = other ? other->GetGameObject() : nullptr;
    if (!o || o->GetTag() != "endPoint") return;
    Log::Error("成功通关");
    if (auto* plugin = PhonePluginHelper::GetInstance()) plugin->OnVibrate(120, -1, 0);
    // Cancelled ahead of the win report so that the fail event cannot follow a win.
    StopFailTimer();
    if (GameRoot* root = GameRoot::GetInstance()) root->SetIsPlaying(false);
    StoptMove();
    if (auto* toggle = o->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
    if (LevelManager* lm = LevelManager::GetInstance()) lm->SucceedLevel();
}

void LeadControl::OnDestroy() { StopFailTimer(); }

// Stopping first clears the old velocity and any waiting start. Adding 180 to the y angle reverses
// the right axis, from (1, 0) to (-1, 0) on an unrotated object, and the new start pushes along
// it.
void LeadControl::TurnDirection() {
    StoptMove();
    engine::Vec3 e = GetTransform().GetLocalEulerAngles();
    GetTransform().SetLocalEulerAngles({e.x, e.y + 180, e.z});
    StartMove(0);
}
