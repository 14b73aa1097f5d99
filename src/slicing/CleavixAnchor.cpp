// CleavixAnchor: anchor region tests on proposed and made pieces.
#include "slicing/CleavixAnchor.h"

#include "base/JsonValue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "geometry/MathHelper.h"
#include "slicing/Cleavix.h"
#include "slicing/ColliderPolygons.h"

using namespace engine;

// Ties the slicing of an object to an anchor region given by another collider. Start finds that
// collider, registers a veto handler and a result handler with the Cleavix on the same object, and
// stores the anchor's local outline. Depending on anchorType, OnSlice may refuse a cut before
// pieces are made, or OnSliceResult gives a dynamic body to pieces clear of the anchor.
void CleavixAnchor::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(
        s, {Field::SceneObject("anchorCollider"), Field::Enum("anchorType", kAnchorTypeNames.Span())});
    anchorPath = s["anchorCollider"].AsString(anchorPath);
    anchorType = kAnchorTypeNames.Read(s["anchorType"], anchorType);
}

void CleavixAnchor::Start() {
    // The path is looked up only when no collider has been set already.
    if (!anchorCollider && !anchorPath.empty() && GetScene())
        if (GameObject* o = GetScene()->Find(anchorPath)) anchorCollider = o->GetComponent<Collider2D>();
    if (!anchorCollider) return;
    if (auto* c = GetGameObject()->GetComponent<Cleavix>()) {
        Weak<CleavixAnchor> self(this);
        resultId = c->AddResultEvent([self](const std::vector<GameObject*>& list) {
            if (self) self->OnSliceResult(list);
        });
        // If this component has gone, the handler answers true, so it does not block the slice.
        vetoId = c->AddEvent([self](const Slice2D& s) { return self ? self->OnSlice(s) : true; });
    }
    polygon = ColliderPolygons::CreateFromCollider(*anchorCollider->GetGameObject());
}

void CleavixAnchor::OnDestroy() {
    if (auto* c = GetGameObject()->GetComponent<Cleavix>()) {
        c->RemoveEvent(vetoId);
        c->RemoveResultEvent(resultId);
    }
}

PolygonRef CleavixAnchor::AnchorInWorld() const {
    if (!anchorCollider || !*polygon) return nullptr;
    // The stored outline is local and is converted on each query, so a moved anchor is tested
    // where it is now.
    return ColliderPolygons::ToWorldSpace(**polygon, anchorCollider->GetGameObject()->transform);
}

bool CleavixAnchor::OnSlice(const Slice2D& sliceResult) {
    if (anchorType != AnchorType::CancelSlice) return true;
    PolygonRef anchor = AnchorInWorld();
    if (!anchor) return true;
    // One piece clear of the anchor is enough to allow the cut; it is refused when all of them
    // touch it.
    for (const PolygonRef& piece : sliceResult.polygons)
        if (!MathHelper::PolyCollidePoly(anchor->Points(), piece->Points())) return true;
    return false;
}

void CleavixAnchor::OnSliceResult(const std::vector<GameObject*>& gList) {
    if (anchorType != AnchorType::AttachRigidbody) return;
    PolygonRef anchor = AnchorInWorld();
    if (!anchor) return;
    for (GameObject* piece : gList) {
        PolygonRef local = ColliderPolygons::CreateFromCollider(*piece);
        if (!local) continue;
        PolygonRef world = ColliderPolygons::ToWorldSpace(*local, piece->transform);
        // Pieces touching the anchor keep whatever body they have.
        if (MathHelper::PolyCollidePoly(anchor->Points(), world->Points())) continue;
        auto* body = piece->GetComponent<Rigidbody2D>();
        if (!body) body = piece->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Dynamic);
    }
}
