// specialPlank11Control: falls when hit by a plank, lifts the lead once.
#include "level/specialPlank11Control.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

// Two gates lead to the lift: a plank hit makes the body dynamic, and only then does contact with
// the lead count, once, through isLeadTouch.
void specialPlank11Control::Awake() {
    rigidbody2D = GetGameObject()->GetComponent<engine::Rigidbody2D>();
    collider2D = GetGameObject()->GetComponent<engine::Collider2D>();
}

void specialPlank11Control::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (c.gameObject && c.gameObject->GetTag() == "plank" && *rigidbody2D)
        (*rigidbody2D)->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

// Handled on stay, not enter, because the lead may already be resting here when the plank hits,
// and no new enter would follow.
void specialPlank11Control::OnCollisionStay2D(const engine::Collision2D& c) {
    engine::Rigidbody2D* rb = *rigidbody2D;
    if (!rb || rb->GetBodyType() != engine::RigidbodyType2D::Dynamic || isLeadTouch) return;
    engine::GameObject* lead = c.gameObject;
    if (!lead || lead->GetTag() != "lead") return;
    isLeadTouch = true;
    if (auto* leadBody = lead->GetComponent<engine::Rigidbody2D>()) {
        engine::Vec3 right = lead->transform.GetRight();
        leadBody->AddForce(Vec2{right.x, right.y} * 10.0f);
    }
    // The lift moves the lead's local y to 40 over half a second, even if it has no rigid body to
    // push.
    if (auto* tw = engine::TweenSystem::Of(*this)) tw->LocalMoveY(lead, 40, 0.5f);
}
