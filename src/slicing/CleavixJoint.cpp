// CleavixJoint: joint bookkeeping across a slice.
#include "slicing/CleavixJoint.h"

#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "slicing/Cleavix.h"
#include "slicing/ColliderPolygons.h"

using namespace engine;

// Start subscribes to the slicer's result event, and OnSlice does the work once the pieces exist.
// It first drops joints whose anchor lies outside the piece carrying them, then moves another
// object's joint to the piece over the pivot. That second pass needs the body cached here and the
// joint found by GetJoint.
void CleavixJoint::Start() {
    if (auto* c = GetGameObject()->GetComponent<Cleavix>()) {
        // The callback holds a weak reference, so a result arriving after this component is gone
        // does nothing.
        Weak<CleavixJoint> self(this);
        resultId = c->AddResultEvent([self](const std::vector<GameObject*>& list) {
            if (self) self->OnSlice(list);
        });
    }
    body2D = Weak<Rigidbody2D>(GetGameObject()->GetComponent<Rigidbody2D>());
    GetJoint();
}

void CleavixJoint::OnDestroy() {
    if (auto* c = GetGameObject()->GetComponent<Cleavix>()) c->RemoveResultEvent(resultId);
}

AnchoredJoint2D* CleavixJoint::GetJoint() {
    Rigidbody2D* body = body2D->Get();
    if (!body || !GetScene()) return nullptr;
    for (AnchoredJoint2D* j : AnchoredJoint2D::FindAll(*GetScene())) {
        if (j->IsDestroyRequested()) continue;
        if (j->GetConnectedBody() == body) {
            anchoredJoint = Weak<AnchoredJoint2D>(j);
            return j;
        }
    }
    return nullptr;
}

void CleavixJoint::OnSlice(const std::vector<GameObject*>& gList) {
    for (GameObject* piece : gList) {
        auto* joint = piece->GetComponent<AnchoredJoint2D>();
        if (!joint) continue;
        // Outline and anchor are both in the piece's local space. With a piece spanning x 0 to
        // 0.5, an anchor at x 0.4 keeps its joint and one at -0.4 loses it.
        PolygonRef outline = ColliderPolygons::CreateFromCollider(*piece);
        if (!outline || !outline->PointInPoly(Vec2{joint->anchor.x, joint->anchor.y}))
            GetScene()->Destroy(joint);
    }
    // The holding joint may have found its body after this object started (start order is free).
    if (!anchoredJoint->Get()) GetJoint();
    if (!body2D->Get() || !anchoredJoint->Get()) return;
    for (GameObject* piece : gList) {
        PolygonRef outline = ColliderPolygons::CreateFromCollider(*piece);
        // Local (0, 0) is the pivot. If no piece contains it, the connection stays unchanged.
        if (outline && outline->PointInPoly(Vec2{0, 0}))
            if (auto* body = piece->GetComponent<Rigidbody2D>()) anchoredJoint->Get()->SetConnectedBody(body);
    }
}
