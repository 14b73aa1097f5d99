// PieceMaker: the copies that replace a sliced object, step by step.
#include "slicing/PieceMaker.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "geometry/Slice2D.h"
#include "slicing/Cleavix.h"
#include "slicing/CleavixController.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/PolygonGenerator2D.h"
#include "slicing/SliceGameHooks.h"
#include "slicing/SliceRegistry.h"
#include "slicing/SpriteMesh2D.h"

using namespace engine;

// Replaces a sliced object with one copy per polygon. Make asks the slice handlers first, so a
// refusal stops it before any piece exists; it then runs the game hooks, records the source's
// state, builds the pieces, destroys the source and tells the result handlers. The source has to
// stay until the last piece is made, because copies are instantiated from it and the recorded
// state points at its components. Pieces are numbered from 1 in polygon order, and an empty list
// means nothing was sliced.
PieceMaker::ObjectList PieceMaker::Make(const PolygonList& polygons, bool gameHooks) {
    ObjectList result;
    if (polygons.empty() || !source.GetGameObject() || !source.GetScene()) return result;
    if (!Allowed(polygons)) {
        Log::Info("sliceEvent(slice) == false");
        return result;
    }
    if (gameHooks) RunGameHooks();
    const SourceState state = Capture();
    int n = 1;
    for (const PolygonRef& polygon : polygons) result.push_back(MakePiece(state, *polygon, n++));
    Finish(result);
    return result;
}

// With no handlers the slice is allowed. Otherwise every handler is called with the same proposal,
// and the answer of the last one stands.
bool PieceMaker::Allowed(const PolygonList& polygons) const {
    if (source.sliceEvent->empty()) return true;
    Slice2D proposal = Slice2D::Create();
    proposal.polygons = polygons;
    bool allowed = true;
    // Copied: a handler may remove itself.
    auto handlers = *source.sliceEvent;
    for (auto& [id, handler] : handlers) allowed = handler(proposal);
    return allowed;
}

void PieceMaker::RunGameHooks() const {
    Scene* scene = source.GetScene();
    SliceGameHooks& hooks = SliceGameHooks::Of(scene);
    // Start of play: only the slice that starts the lead hides the tips button.
    if (hooks.StartLeadIfIdle()) hooks.HideTipsButton();
    // One straight stroke costs one slice however many objects it cuts.
    SliceRegistry* registry = SliceRegistry::Find(scene);
    CleavixController* controller = registry ? registry->controller : nullptr;
    if (controller && controller->isDrawLineSucceed) {
        hooks.SubSliceCount();
        // Clearing the flag makes later objects cut by the same stroke skip this block.
        controller->isDrawLineSucceed = false;
        const Pair2f& stroke = controller->GetLinearPair();
        hooks.ShowScissor({stroke.A->vector.x, stroke.A->vector.y}, {stroke.B->vector.x, stroke.B->vector.y},
                          0);
    }
}

PieceMaker::SourceState PieceMaker::Capture() const {
    GameObject& object = *source.GetGameObject();
    SourceState s;
    s.position = object.transform.GetPosition();
    s.rotation = object.transform.GetRotation();
    if (auto* body = object.GetComponent<Rigidbody2D>()) {
        s.hasBody = true;
        s.velocity = body->GetVelocity();
        s.angularVelocity = body->GetAngularVelocity();
    }
    // These are pointers to components of the source and its children, not copies, so they are
    // usable only while those exist.
    object.GetComponentsInChildren(s.behaviours, true);
    s.hasSprite = object.GetComponent<SpriteRenderer>() != nullptr;
    return s;
}

GameObject* PieceMaker::MakePiece(const SourceState& state, const Polygon& polygon, int n) const {
    GameObject& object = *source.GetGameObject();
    GameObject* copy = source.GetScene()->Instantiate(object, object.GetParent());
    CopyMotion(state, *copy);
    CopyEnabled(state, *copy);
    CopyCounters(*copy);
    // Place must come before SwapCollider, which converts the polygon from world to local space
    // with the copy's own transform. At another position or rotation the outline would end up
    // shifted or turned.
    Place(state, *copy, n);
    SwapCollider(state, *copy, polygon);
    return copy;
}

void PieceMaker::CopyMotion(const SourceState& state, GameObject& copy) {
    if (!state.hasBody) return;
    // A kinematic or static source yields falling pieces.
    if (auto* body = copy.GetComponent<Rigidbody2D>()) {
        body->SetVelocity(state.velocity);
        body->SetAngularVelocity(state.angularVelocity);
        body->SetBodyType(RigidbodyType2D::Dynamic);
    }
}

void PieceMaker::CopyEnabled(const SourceState& state, GameObject& copy) {
    std::vector<Component*> behaviours;
    copy.GetComponentsInChildren(behaviours, true);
    for (Component* c : behaviours) {
        // Components are matched by type name and the first match wins, so several of one type in
        // the hierarchy all take the first one's flag. A type the source does not have is left as
        // it is.
        auto same = std::find_if(state.behaviours.begin(), state.behaviours.end(),
                                 [c](Component* s) { return s->GetTypeName() == c->GetTypeName(); });
        if (same != state.behaviours.end()) c->SetEnabled((*same)->GetEnabled());
    }
}

void PieceMaker::CopyCounters(GameObject& copy) const {
    if (auto* piece = copy.GetComponent<Cleavix>()) {
        // Each piece is one slice deeper than its source: a source at 2 gives pieces at 3, under
        // the same limit.
        piece->sliceCounter = source.sliceCounter + 1;
        piece->maxSlices = source.maxSlices;
    }
}

void PieceMaker::Place(const SourceState& state, GameObject& copy, int n) const {
    GameObject& object = *source.GetGameObject();
    // Built from the source's name, so the second piece of "Plank" becomes "Plank (2)".
    copy.SetName(object.GetName() + " (" + std::to_string(n) + ")");
    copy.SetParent(object.GetParent());
    copy.transform.SetPosition(state.position);
    copy.transform.SetRotation(state.rotation);
}

void PieceMaker::SwapCollider(const SourceState& state, GameObject& copy, const Polygon& polygon) const {
    // Added only when the copy lacks one, so slicing a piece again does not stack a second sprite
    // mesh.
    if (source.textureType == Cleavix::TextureType::Sprite && state.hasSprite &&
        !copy.GetComponent<SpriteMesh2D>())
        copy.AddComponent<SpriteMesh2D>();

    Component* shape = nullptr;
    switch (*source.colliderType) {
        case Cleavix::ColliderType::Box:
            shape = copy.GetComponent<BoxCollider2D>();
            break;
        case Cleavix::ColliderType::Circle:
            shape = copy.GetComponent<CircleCollider2D>();
            break;
        case Cleavix::ColliderType::Capsule:
            shape = copy.GetComponent<CapsuleCollider2D>();
            break;
        default:
            break;
    }
    // A polygon collider stays and takes the outline.
    if (shape) source.GetScene()->Destroy(shape);
    PolygonGenerator2D::GenerateCollider(copy, *ColliderPolygons::ToLocalSpace(polygon, copy.transform));
}

void PieceMaker::Finish(const ObjectList& pieces) const {
    source.GetScene()->Destroy(source.GetGameObject());
    if (pieces.empty() || source.sliceResultEvent->empty()) return;
    // Copied for the same reason as in Allowed.
    auto handlers = *source.sliceResultEvent;
    for (auto& [id, handler] : handlers) handler(pieces);
}
