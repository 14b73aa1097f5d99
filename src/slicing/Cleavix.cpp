// Cleavix: registry, slice entry points and the replacement of a sliced object by its pieces.
#include "slicing/Cleavix.h"

#include <algorithm>
#include <string>

#include "base/JsonValue.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/ComplexSlicerExtended.h"
#include "geometry/LinearSlicer.h"
#include "geometry/LinearSlicerExtended.h"
#include "slicing/CleavixController.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/PolygonGenerator2D.h"
#include "slicing/SliceGameHooks.h"
#include "slicing/SpriteMesh2D.h"

using namespace engine;

namespace {

Random& RandomOf(Scene* scene) {
    static Random fallback{1};
    return scene ? scene->random : fallback;
}

Slice2D WithPieces(Cleavix& c, Slice2D result) {
    if (!result.polygons.empty()) result.AddPieceObjects(c.PerformResult(result.polygons));
    return result;
}

}  // namespace

Cleavix::~Cleavix() { Unregister(); }

void Cleavix::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Enum("textureType", kTextureTypeNames.Span()),
                       Field::Enum("slicingLayer", kSlicingLayerNames.Span()), Field::Bool("slicingLimit"),
                       Field::Number("sliceCounter"), Field::Number("maxSlices"), Field::Object("material")});
    textureType = kTextureTypeNames.Read(s["textureType"], textureType);
    slicingLayer = kSlicingLayerNames.Read(s["slicingLayer"], slicingLayer);
    slicingLimit = s["slicingLimit"].AsBool(slicingLimit);
    sliceCounter = s["sliceCounter"].AsInt(sliceCounter);
    maxSlices = s["maxSlices"].AsInt(maxSlices);
    if (s.Has("material")) material.Load(s["material"], context, "material");
}

void Cleavix::OnEnable() {
    cleavixList.push_back(this);
    registered = true;
}

void Cleavix::OnDisable() { Unregister(); }
void Cleavix::OnDestroy() { Unregister(); }

void Cleavix::Unregister() {
    if (!registered) return;
    registered = false;
    auto it = std::find(cleavixList.begin(), cleavixList.end(), this);
    if (it != cleavixList.end()) cleavixList.erase(it);
}

std::vector<Cleavix*> Cleavix::GetList() { return cleavixList; }

void Cleavix::Start() { Initialize(); }

int Cleavix::AddEvent(SliceHandler handler) {
    int id = (*nextHandlerId)++;
    sliceEvent->emplace_back(id, std::move(handler));
    return id;
}

void Cleavix::RemoveEvent(int id) {
    auto& v = *sliceEvent;
    auto it = std::find_if(v.begin(), v.end(), [id](const auto& e) { return e.first == id; });
    if (it != v.end()) v.erase(it);
}

int Cleavix::AddResultEvent(ResultHandler handler) {
    int id = (*nextHandlerId)++;
    sliceResultEvent->emplace_back(id, std::move(handler));
    return id;
}

void Cleavix::RemoveResultEvent(int id) {
    auto& v = *sliceResultEvent;
    auto it = std::find_if(v.begin(), v.end(), [id](const auto& e) { return e.first == id; });
    if (it != v.end()) v.erase(it);
}

void Cleavix::Initialize() {
    GameObject* object = GetGameObject();
    colliderType = ColliderPolygons::GetColliderType(*object);
    colliderKnown = true;

    PolygonList list = ColliderPolygons::GetListFromCollider(*object);
    if (list.size() > 1) {
        // A collider of several outlines is authored data, not a player's cut: split it without the game
        // hooks (no lead start, no slice spent). The object goes away, so it builds no drawing of its own.
        if (!PerformResult(list, false).empty()) return;
    }

    switch (textureType) {
        case TextureType::Sprite:
            if (object->GetComponent<SpriteRenderer>() && !object->GetComponent<SpriteMesh2D>())
                object->AddComponent<SpriteMesh2D>();
            break;
        case TextureType::Mesh:
            if (ColliderPolygons::GetColliderType(*object) != ColliderType::None) {
                PolygonGenerator2D::GenerateMeshFromCollider(*object, {1, 1});
                if (auto m = material.Get(GetScene()))
                    object->GetComponent<MeshRenderer>()->SetMaterial(std::move(m));
            }
            break;
        case TextureType::None:
            break;
    }
}

PolygonRef Cleavix::GetPolygonToSlice() {
    GameObject* object = GetGameObject();
    if (!object || object->IsDestroyRequested()) return nullptr;
    if (slicingLimit && sliceCounter >= maxSlices) return nullptr;
    if (!colliderKnown) {
        // Sliced before its first frame (made this frame): read the collider now.
        colliderType = ColliderPolygons::GetColliderType(*object);
        colliderKnown = true;
    }
    PolygonRef local = ColliderPolygons::CreateFromCollider(*object, colliderType);
    if (!local) return nullptr;
    return ColliderPolygons::ToWorldSpace(*local, object->transform);
}

// ---- Slices of this object ------------------------------------------------------------------

Slice2D Cleavix::LinearSlice(const Pair2f& slice) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    return WithPieces(*this, LinearSlicer::Slice(polygon, slice));
}

Slice2D Cleavix::ComplexSlice(const PointList& slice) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    return WithPieces(*this, ComplexSlice(polygon, slice));
}

Slice2D Cleavix::PointSlice(const Vector2f& point, float rotation) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    return WithPieces(*this, LinearSlicerExtended::SliceFromPoint(polygon, point, rotation));
}

Slice2D Cleavix::ExplodingSlice(const Vector2f& point) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    Random& random = RandomOf(GetScene());
    return WithPieces(*this, LinearSlicerExtended::PointExplode(polygon, point, random, explosionPieces));
}

Slice2D Cleavix::Explode() {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    Random& random = RandomOf(GetScene());
    return WithPieces(*this, LinearSlicerExtended::Explode(polygon, random, explosionPieces));
}

Slice2D Cleavix::PolygonSlice(const PolygonRef& slice, const PolygonRef& sliceDestroy,
                              const PolygonRef& slicePolygonDestroy) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    Slice2D result = ComplexSlicerExtended::Slice(polygon, slice);
    if (result.polygons.empty()) return Slice2D::Create();
    if (slicePolygonDestroy && sliceDestroy) {
        PolygonList kept;
        for (const PolygonRef& piece : result.polygons)
            if (!sliceDestroy->PolyInPoly(*piece)) kept.push_back(piece);
        result.polygons = std::move(kept);
    }
    if (!result.polygons.empty()) {
        result.AddPieceObjects(PerformResult(result.polygons));
    } else if (slicePolygonDestroy) {
        // The shape swallowed the whole object.
        if (Scene* scene = GetScene()) scene->Destroy(GetGameObject());
    }
    return result;
}

Slice2D Cleavix::PolygonSlice2(const PolygonRef& slice) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    return ComplexSlicerExtended::Slice(polygon, slice);
}

// ---- The algorithms alone -------------------------------------------------------------------

Slice2D Cleavix::LinearSlice(const PolygonRef& polygon, const Pair2f& slice) {
    return LinearSlicer::Slice(polygon, slice);
}

Slice2D Cleavix::ComplexSlice(const PolygonRef& polygon, const PointList& slice) {
    return ComplexSlicer::Slice(polygon, slice, {.complexSliceType = complexSliceType});
}

Slice2D Cleavix::PointSlice(const PolygonRef& polygon, const Vector2f& point, float rotation) {
    return LinearSlicerExtended::SliceFromPoint(polygon, point, rotation);
}

Slice2D Cleavix::PolygonSlice(const PolygonRef& polygon, const PolygonRef& slice) {
    return ComplexSlicerExtended::Slice(polygon, slice);
}

Slice2D Cleavix::ExplodingSlice(const PolygonRef& polygon, const Vector2f& point) {
    Random& random = RandomOf(nullptr);
    return LinearSlicerExtended::PointExplode(polygon, point, random, explosionPieces);
}

Slice2D Cleavix::Explode(const PolygonRef& polygon) {
    Random& random = RandomOf(nullptr);
    return LinearSlicerExtended::Explode(polygon, random, explosionPieces);
}

PolygonRef Cleavix::CreatorSlice(const PointListRef& slice) {
    return ComplexSlicerExtended::CreateSlice(slice);
}

// ---- Over every registered object -----------------------------------------------------------

namespace {

template <class F>
std::vector<Slice2D> SliceAll(const Slice2DLayer* layer, F&& slice) {
    std::vector<Slice2D> results;
    for (Cleavix* c : Cleavix::GetList()) {
        if (!c->MatchLayers(layer)) continue;
        Slice2D r = slice(*c);
        if (!r.pieceObjects.empty()) results.push_back(std::move(r));
    }
    return results;
}

}  // namespace

std::vector<Slice2D> Cleavix::LinearSliceAll(const Pair2f& slice, const Slice2DLayer* layer) {
    return SliceAll(layer, [&](Cleavix& c) { return c.LinearSlice(slice); });
}

std::vector<Slice2D> Cleavix::ComplexSliceAll(const PointList& slice, const Slice2DLayer* layer) {
    return SliceAll(layer, [&](Cleavix& c) { return c.ComplexSlice(slice); });
}

std::vector<Slice2D> Cleavix::PointSliceAll(const Vector2f& point, float rotation,
                                            const Slice2DLayer* layer) {
    return SliceAll(layer, [&](Cleavix& c) { return c.PointSlice(point, rotation); });
}

std::vector<Slice2D> Cleavix::ExplodingSliceAll(const Vector2f& point, const Slice2DLayer* layer) {
    return SliceAll(layer, [&](Cleavix& c) { return c.ExplodingSlice(point); });
}

std::vector<Slice2D> Cleavix::ExplodeAll(const Slice2DLayer* layer) {
    return SliceAll(layer, [&](Cleavix& c) { return c.Explode(); });
}

std::vector<Slice2D> Cleavix::PolygonSliceAll(const Vector2f& position, const PolygonRef& slicePolygon,
                                              const PolygonRef& slicePolygonDestroy,
                                              const Slice2DLayer* layer) {
    // Moved once for the whole call: moving in place per object would carry the shape further each time.
    PolygonRef shape = slicePolygon->ToOffset(position);
    PolygonRef destroyShape = slicePolygonDestroy ? slicePolygonDestroy->ToOffset(position) : nullptr;
    std::vector<Slice2D> results;
    for (Cleavix* c : GetList()) {
        if (!c->MatchLayers(layer)) continue;
        results.push_back(c->PolygonSlice(shape, shape, destroyShape));
    }
    return results;
}

// ---- Making the pieces ----------------------------------------------------------------------

void Cleavix::RunGameHooks() {
    Scene* scene = GetScene();
    SliceGameHooks& hooks = SliceGameHooks::Of(scene);
    // Start of play: only the slice that starts the lead hides the tips button.
    if (hooks.StartLeadIfIdle()) EventUtil::DispatchEvent(Config::SetTipsBtnHide_Code);
    // One straight stroke costs one slice however many objects it cuts.
    CleavixController* controller = CleavixController::instance;
    if (controller && controller->isDrawLineSucceed) {
        hooks.SubSliceCount();
        controller->isDrawLineSucceed = false;
        const Pair2f& stroke = CleavixController::GetLinearPair();
        hooks.ShowScissor({stroke.A->vector.x, stroke.A->vector.y}, {stroke.B->vector.x, stroke.B->vector.y},
                          0);
    }
}

Cleavix::ObjectList Cleavix::PerformResult(const PolygonList& polygons, bool gameHooks) {
    ObjectList result;
    GameObject* source = GetGameObject();
    Scene* scene = GetScene();
    if (polygons.empty() || !source || !scene) return result;

    if (!sliceEvent->empty()) {
        Slice2D proposal = Slice2D::Create();
        proposal.polygons = polygons;
        bool allowed = true;
        // Copied: a handler may remove itself.
        auto handlers = *sliceEvent;
        for (auto& [id, handler] : handlers) allowed = handler(proposal);
        if (!allowed) {
            Log::Info("sliceEvent(slice) == false");
            return result;
        }
    }

    if (gameHooks) RunGameHooks();

    const Vec3 position = source->transform.GetPosition();
    const Quat rotation = source->transform.GetRotation();
    auto* sourceBody = source->GetComponent<Rigidbody2D>();
    const Vec2 velocity = sourceBody ? sourceBody->GetVelocity() : Vec2{};
    const float angularVelocity = sourceBody ? sourceBody->GetAngularVelocity() : 0.0f;
    std::vector<Component*> sourceBehaviours;
    source->GetComponentsInChildren(sourceBehaviours, true);
    const bool sourceHasSprite = source->GetComponent<SpriteRenderer>() != nullptr;

    int n = 1;
    for (const PolygonRef& polygon : polygons) {
        GameObject* copy = scene->Instantiate(*source, source->GetParent());
        result.push_back(copy);

        if (sourceBody) {
            if (auto* body = copy->GetComponent<Rigidbody2D>()) {
                body->SetVelocity(velocity);
                body->SetAngularVelocity(angularVelocity);
                body->SetBodyType(RigidbodyType2D::Dynamic);
            }
        }

        std::vector<Component*> copyBehaviours;
        copy->GetComponentsInChildren(copyBehaviours, true);
        for (Component* c : copyBehaviours) {
            auto same = std::find_if(sourceBehaviours.begin(), sourceBehaviours.end(),
                                     [c](Component* s) { return s->GetTypeName() == c->GetTypeName(); });
            if (same != sourceBehaviours.end()) c->SetEnabled((*same)->GetEnabled());
        }

        if (auto* piece = copy->GetComponent<Cleavix>()) {
            piece->sliceCounter = sliceCounter + 1;
            piece->maxSlices = maxSlices;
        }

        copy->SetName(source->GetName() + " (" + std::to_string(n) + ")");
        copy->SetParent(source->GetParent());
        copy->transform.SetPosition(position);
        copy->transform.SetRotation(rotation);

        if (textureType == TextureType::Sprite && sourceHasSprite && !copy->GetComponent<SpriteMesh2D>())
            copy->AddComponent<SpriteMesh2D>();

        Component* shape = nullptr;
        switch (*colliderType) {
            case ColliderType::Box:
                shape = copy->GetComponent<BoxCollider2D>();
                break;
            case ColliderType::Circle:
                shape = copy->GetComponent<CircleCollider2D>();
                break;
            case ColliderType::Capsule:
                shape = copy->GetComponent<CapsuleCollider2D>();
                break;
            default:
                break;
        }
        if (shape) scene->Destroy(shape);

        PolygonGenerator2D::GenerateCollider(*copy,
                                             *ColliderPolygons::ToLocalSpace(*polygon, copy->transform));
        ++n;
    }

    scene->Destroy(source);

    if (!result.empty() && !sliceResultEvent->empty()) {
        auto handlers = *sliceResultEvent;
        for (auto& [id, handler] : handlers) handler(result);
    }
    return result;
}
