// Cleavix: registration, slice entry points, and the slices over a whole scene.
#include "slicing/Cleavix.h"

#include <algorithm>
#include <string>

#include "base/JsonValue.h"
#include "base/ProcessState.h"
#include "base/Random.h"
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
#include "slicing/PieceMaker.h"
#include "slicing/PolygonGenerator2D.h"
#include "slicing/SliceRegistry.h"
#include "slicing/SpriteMesh2D.h"

using namespace engine;

namespace {

// Turns cuts into scene changes. An instance slice fetches the collider as a world-space polygon,
// passes it to a geometry slicer and hands the resulting polygons to PieceMaker, which replaces
// the object; the static overloads stop at the polygons. The scene-wide calls run the instance
// slices over a copy of the registry's list. That list is kept by OnEnable and Unregister, so only
// enabled objects are reached. Stroke type and explosion piece count are class-wide and affect
// every later slice that reads them.
Slice2D WithPieces(Cleavix& c, Slice2D result) {
    // PerformResult may answer no objects when a handler vetoes. The result then still carries its
    // polygons, so callers must look at pieceObjects to learn whether the object was really
    // replaced.
    if (!result.polygons.empty()) result.AddPieceObjects(c.PerformResult(result.polygons));
    return result;
}

}  // namespace

Cleavix::~Cleavix() { Unregister(); }

void Cleavix::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Enum("textureType", kTextureTypeNames.Span()),
                       Field::Enum("slicingLayer", kSlicingLayerNames.Span()), Field::Bool("slicingLimit"),
                       Field::Number("sliceCounter"), Field::Number("maxSlices"), Field::Object("material")});
    // The current value is passed as the fallback for each setting, so a key left out of the JSON
    // keeps the member's default.
    textureType = kTextureTypeNames.Read(s["textureType"], textureType);
    slicingLayer = kSlicingLayerNames.Read(s["slicingLayer"], slicingLayer);
    slicingLimit = s["slicingLimit"].AsBool(slicingLimit);
    sliceCounter = s["sliceCounter"].AsInt(sliceCounter);
    maxSlices = s["maxSlices"].AsInt(maxSlices);
    if (s.Has("material")) material.Load(s["material"], context, "material");
}

void Cleavix::ResetClassSettings() {
    complexSliceType = SliceType::Regular;
    explosionPieces = 15;
}

void Cleavix::OnEnable() {
    ProcessState::Register(&Cleavix::ResetClassSettings);
    Scene* scene = GetScene();
    // An object already registered is left alone; a second Add would make a scene-wide slice visit
    // it twice.
    if (!scene || registeredIn) return;
    registeredIn = &SliceRegistry::Of(*scene);
    (*registeredIn)->Add(this);
}

void Cleavix::OnDisable() { Unregister(); }
void Cleavix::OnDestroy() { Unregister(); }

void Cleavix::Unregister() {
    // The registry outlives the scene's objects, so it is still there when the last of them goes.
    if (SliceRegistry* registry = registeredIn) registry->Remove(this);
    // Disabling, destroying and the destructor all end up here, often one after another. Clearing
    // the pointer turns the later calls into no-ops and lets OnEnable register the object again.
    registeredIn = nullptr;
}

std::vector<Cleavix*> Cleavix::GetList(const Scene* scene) {
    SliceRegistry* registry = SliceRegistry::Find(scene);
    return registry ? registry->Sliceables() : std::vector<Cleavix*>{};
}

void Cleavix::Start() { Initialize(); }

int Cleavix::AddEvent(SliceHandler handler) {
    // One counter serves both handler lists, so a veto handler and a result handler of the same
    // object never share an id. It starts at 1: a veto handler added first gets 1, and a result
    // handler added next gets 2.
    int id = (*nextHandlerId)++;
    sliceEvent->emplace_back(id, std::move(handler));
    return id;
}

void Cleavix::RemoveEvent(int id) {
    auto& v = *sliceEvent;
    auto it = std::find_if(v.begin(), v.end(), [id](const auto& e) { return e.first == id; });
    // An id that is not in the list is ignored, so removing a handler twice does no harm.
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
    // The type is stored together with the known flag so that GetPolygonToSlice can use it without
    // asking the collider again.
    colliderType = ColliderPolygons::GetColliderType(*object);
    colliderKnown = true;

    PolygonList list = ColliderPolygons::GetListFromCollider(*object);
    if (list.size() > 1) {
        // A collider of several outlines is authored data, not a player's cut: split it without the game
        // hooks (no lead start, no slice spent). The object goes away, so it builds no drawing of its own.
        if (!PieceMaker(*this).Make(list, false).empty()) return;
    }

    switch (textureType) {
        case TextureType::Sprite:
            // The check for an existing SpriteMesh2D keeps a repeated Initialize from adding a
            // second one. An object without a SpriteRenderer gets no drawing here.
            if (object->GetComponent<SpriteRenderer>() && !object->GetComponent<SpriteMesh2D>())
                object->AddComponent<SpriteMesh2D>();
            break;
        case TextureType::Mesh:
            if (ColliderPolygons::GetColliderType(*object) != ColliderType::None) {
                PolygonGenerator2D::GenerateMeshFromCollider(*object, {1, 1});
                // The material is set after the mesh is generated because it needs the
                // MeshRenderer to be there. When the setting yields no material, the renderer is
                // left as it is.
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
    // The limit counts generations, not cuts across the scene. With maxSlices 10, an object whose
    // counter is 9 can still be cut, but its pieces carry 10 and are refused. With slicingLimit
    // off the counter is not looked at.
    if (slicingLimit && sliceCounter >= maxSlices) return nullptr;
    if (!colliderKnown) {
        // Sliced before its first frame (made this frame): read the collider now.
        colliderType = ColliderPolygons::GetColliderType(*object);
        colliderKnown = true;
    }
    PolygonRef local = ColliderPolygons::CreateFromCollider(*object, colliderType);
    if (!local) return nullptr;
    // The slicers work in world space, as the strokes do, so the collider's local outline is
    // converted with the object's transform at the moment of the slice.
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
    // The static overload is used here, so the stroke follows complexSliceType as it stands now;
    // set it before the call.
    return WithPieces(*this, ComplexSlice(polygon, slice));
}

Slice2D Cleavix::PointSlice(const Vector2f& point, float rotation) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    return WithPieces(*this, LinearSlicerExtended::SliceFromPoint(polygon, point, rotation));
}

Slice2D Cleavix::ExplodingSlice(const Vector2f& point) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon || !GetScene()) return Slice2D::Create();
    // Draws come from the scene's own generator, so each explosion advances the sequence shared
    // with its other users. The static overloads leave that sequence alone.
    Random& random = GetScene()->random;
    return WithPieces(*this, LinearSlicerExtended::PointExplode(polygon, point, random, explosionPieces));
}

Slice2D Cleavix::Explode() {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon || !GetScene()) return Slice2D::Create();
    Random& random = GetScene()->random;
    return WithPieces(*this, LinearSlicerExtended::Explode(polygon, random, explosionPieces));
}

Slice2D Cleavix::PolygonSlice(const PolygonRef& slice, const PolygonRef& sliceDestroy,
                              const PolygonRef& slicePolygonDestroy) {
    PolygonRef polygon = GetPolygonToSlice();
    if (!polygon) return Slice2D::Create();
    Slice2D result = ComplexSlicerExtended::Slice(polygon, slice);
    // An outline that cuts nothing returns here, before the removal step, so a missed object can't
    // be mistaken for one that was swallowed whole.
    if (result.polygons.empty()) return Slice2D::Create();
    // Only the presence of slicePolygonDestroy matters; its outline is not read. The containment
    // test uses sliceDestroy. If a cut gives three pieces and one lies inside sliceDestroy, two
    // are kept and made into objects.
    if (slicePolygonDestroy && sliceDestroy) {
        PolygonList kept;
        for (const PolygonRef& piece : result.polygons)
            if (!sliceDestroy->PolyInPoly(*piece)) kept.push_back(piece);
        result.polygons = std::move(kept);
    }
    // PerformResult runs on what is left after the removal, so handlers and hooks never see the
    // swallowed pieces.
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
    // Returning the slicer's answer directly skips PerformResult, so no handler is asked and the
    // object stays in the scene.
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

// Without a scene the draws come from a source of their own, seeded alike every call.
Slice2D Cleavix::ExplodingSlice(const PolygonRef& polygon, const Vector2f& point) {
    // The fixed seed makes the same polygon and point break up the same way on every call.
    Random random{1};
    return LinearSlicerExtended::PointExplode(polygon, point, random, explosionPieces);
}

Slice2D Cleavix::Explode(const PolygonRef& polygon) {
    Random random{1};
    return LinearSlicerExtended::Explode(polygon, random, explosionPieces);
}

PolygonRef Cleavix::CreatorSlice(const PointListRef& slice) {
    return ComplexSlicerExtended::CreateSlice(slice);
}

// ---- Over every registered object -----------------------------------------------------------

namespace {

template <class F>
std::vector<Slice2D> SliceAll(const Scene* scene, const Slice2DLayer* layer, F&& slice) {
    std::vector<Slice2D> results;
    // GetList returns a copy, which matters because slicing changes the registry while the loop
    // runs. Pieces made on the way are not in the copy: two whole objects cut in half give two
    // results, and the four halves are not cut again by the same stroke.
    for (Cleavix* c : Cleavix::GetList(scene)) {
        if (!c->MatchLayers(layer)) continue;
        Slice2D r = slice(*c);
        // Missed and vetoed objects both come back without piece objects and are dropped here, so
        // the number of results is the number of objects replaced.
        if (!r.pieceObjects.empty()) results.push_back(std::move(r));
    }
    return results;
}

}  // namespace

std::vector<Slice2D> Cleavix::LinearSliceAll(SceneRef scene, const Pair2f& slice, const Slice2DLayer* layer) {
    return SliceAll(scene, layer, [&](Cleavix& c) { return c.LinearSlice(slice); });
}

std::vector<Slice2D> Cleavix::ComplexSliceAll(SceneRef scene, const PointList& slice,
                                              const Slice2DLayer* layer) {
    return SliceAll(scene, layer, [&](Cleavix& c) { return c.ComplexSlice(slice); });
}

std::vector<Slice2D> Cleavix::PointSliceAll(SceneRef scene, const Vector2f& point, float rotation,
                                            const Slice2DLayer* layer) {
    return SliceAll(scene, layer, [&](Cleavix& c) { return c.PointSlice(point, rotation); });
}

std::vector<Slice2D> Cleavix::ExplodingSliceAll(SceneRef scene, const Vector2f& point,
                                                const Slice2DLayer* layer) {
    return SliceAll(scene, layer, [&](Cleavix& c) { return c.ExplodingSlice(point); });
}

std::vector<Slice2D> Cleavix::ExplodeAll(SceneRef scene, const Slice2DLayer* layer) {
    return SliceAll(scene, layer, [&](Cleavix& c) { return c.Explode(); });
}

std::vector<Slice2D> Cleavix::PolygonSliceAll(SceneRef scene, const Vector2f& position,
                                              const PolygonRef& slicePolygon,
                                              const PolygonRef& slicePolygonDestroy,
                                              const Slice2DLayer* layer) {
    // Moved once for the whole call: moving in place per object would carry the shape further each time.
    PolygonRef shape = slicePolygon->ToOffset(position);
    // A null destroy shape stays null, which keeps removal switched off in PolygonSlice.
    // slicePolygon has no such check and must be given.
    PolygonRef destroyShape = slicePolygonDestroy ? slicePolygonDestroy->ToOffset(position) : nullptr;
    std::vector<Slice2D> results;
    for (Cleavix* c : GetList(scene)) {
        if (!c->MatchLayers(layer)) continue;
        // The moved shape serves as both the cutting outline and the removal area. Results are not
        // filtered: three matching objects give three entries even if one was missed.
        results.push_back(c->PolygonSlice(shape, shape, destroyShape));
    }
    return results;
}

Cleavix::ObjectList Cleavix::PerformResult(const PolygonList& polygons) {
    // The true flag asks for the game hooks, unlike the split in Initialize, which passes false.
    return PieceMaker(*this).Make(polygons, true);
}
