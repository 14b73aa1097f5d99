// Cleavix: makes a scene object sliceable. Enabled objects join their scene's SliceRegistry. It reads the
// object's collider as a world-space polygon, slices it, and has PieceMaker replace the object by one new
// object per piece. The game hooks (lead start, slice budget, scissors hint) go through SliceGameHooks.
//
// JSON: {"type":"Cleavix", "textureType":"Sprite"|"Mesh"|"None" (or 0..2), "slicingLayer":0..7
//        (or "Layer1".."Layer8"), "slicingLimit":false, "sliceCounter":0, "maxSlices":10,
//        "material":{"texture":"...", "color":[1,1,1,1]}}   (material: for textureType Mesh)
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "base/EnumNames.h"
#include "engine/scene/Component.h"
#include "geometry/Pair2f.h"
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"
#include "geometry/SliceType.h"
#include "slicing/MaterialSetting.h"
#include "slicing/Slice2DLayer.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class SliceRegistry;

class Cleavix : public engine::ComponentT<Cleavix> {
public:
    static constexpr std::string_view kTypeName = "Cleavix";

    enum class TextureType { Sprite = 0, Mesh = 1, None = 2 };
    static constexpr auto kTextureTypeNames = MakeEnumNames<TextureType>("Sprite", "Mesh", "None");
    enum class SlicingLayer { Layer1 = 0, Layer2, Layer3, Layer4, Layer5, Layer6, Layer7, Layer8 };
    static constexpr auto kSlicingLayerNames = MakeEnumNames<SlicingLayer>(
        "Layer1", "Layer2", "Layer3", "Layer4", "Layer5", "Layer6", "Layer7", "Layer8");
    using ColliderType = Polygon::ColliderType;
    using ObjectList = std::vector<engine::GameObject*>;
    // Veto: sees the pieces about to be made; the last handler's answer counts.
    using SliceHandler = std::function<bool(const Slice2D&)>;
    using ResultHandler = std::function<void(const ObjectList&)>;

    // Settings.
    TextureType textureType = TextureType::Sprite;
    SlicingLayer slicingLayer = SlicingLayer::Layer1;
    bool slicingLimit = false;
    int sliceCounter = 0;  // 0 for a placed object, the parent's + 1 for a piece
    int maxSlices = 10;
    MaterialSetting material;

    // Class-wide: how free-hand strokes treat loops (the controller sets it before each one), and the
    // piece target of explosions.
    static inline SliceType complexSliceType = SliceType::Regular;
    static inline int explosionPieces = 15;
    // Both back to their initial values (registered with ProcessState once the kit is in use).
    static void ResetClassSettings();

    Cleavix() = default;
    Cleavix(const Cleavix&) = default;
    ~Cleavix() override;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

    // Snapshot of the scene's registry, enabling order.
    static std::vector<Cleavix*> GetList(const engine::Scene* scene);
    ColliderType GetColliderType() const { return colliderType; }
    int GetLayerID() const { return static_cast<int>(slicingLayer); }
    bool MatchLayers(const Slice2DLayer* sliceLayer) const {
        return Slice2DLayer::Matches(sliceLayer, GetLayerID());
    }

    // Handlers are not copied to pieces. The ids remove them again.
    int AddEvent(SliceHandler handler);
    void RemoveEvent(int id);
    int AddResultEvent(ResultHandler handler);
    void RemoveResultEvent(int id);

    // Slices of this object (world space). Empty result: nothing cut, the object stays.
    Slice2D LinearSlice(const Pair2f& slice);
    Slice2D ComplexSlice(const PointList& slice);
    Slice2D PointSlice(const Vector2f& point, float rotation);
    Slice2D ExplodingSlice(const Vector2f& point);
    Slice2D Explode();
    // Cut along a shape's outline; with slicePolygonDestroy given, pieces inside sliceDestroy go, and an
    // object swallowed whole is destroyed.
    Slice2D PolygonSlice(const PolygonRef& slice, const PolygonRef& sliceDestroy,
                         const PolygonRef& slicePolygonDestroy);
    // The pieces as polygons only; no objects are made.
    Slice2D PolygonSlice2(const PolygonRef& slice);

    // The algorithms alone, on a polygon (changed in place as the slicers do); no objects are made.
    static Slice2D LinearSlice(const PolygonRef& polygon, const Pair2f& slice);
    static Slice2D ComplexSlice(const PolygonRef& polygon, const PointList& slice);
    static Slice2D PointSlice(const PolygonRef& polygon, const Vector2f& point, float rotation);
    static Slice2D PolygonSlice(const PolygonRef& polygon, const PolygonRef& slice);
    static Slice2D ExplodingSlice(const PolygonRef& polygon, const Vector2f& point);
    static Slice2D Explode(const PolygonRef& polygon);
    static PolygonRef CreatorSlice(const PointListRef& slice);

    // Over every object of the scene's registry matching layer (nullptr: all), on a snapshot. Kept:
    // results with piece objects (PolygonSliceAll keeps every result).
    using SceneRef = const engine::Scene*;
    static std::vector<Slice2D> LinearSliceAll(SceneRef scene, const Pair2f& slice,
                                               const Slice2DLayer* layer);
    static std::vector<Slice2D> ComplexSliceAll(SceneRef scene, const PointList& slice,
                                                const Slice2DLayer* layer);
    static std::vector<Slice2D> PointSliceAll(SceneRef scene, const Vector2f& point, float rotation,
                                              const Slice2DLayer* layer);
    static std::vector<Slice2D> ExplodingSliceAll(SceneRef scene, const Vector2f& point,
                                                  const Slice2DLayer* layer);
    static std::vector<Slice2D> ExplodeAll(SceneRef scene, const Slice2DLayer* layer);
    // slicePolygon is moved to position (in place, once for the whole call); slicePolygonDestroy, when
    // given, likewise, and switches the removal of swallowed pieces on.
    static std::vector<Slice2D> PolygonSliceAll(SceneRef scene, const Vector2f& position,
                                                const PolygonRef& slicePolygon,
                                                const PolygonRef& slicePolygonDestroy,
                                                const Slice2DLayer* layer);

    // The object's collider in world space; nullptr at the slice limit, without a supported collider, or
    // once the object is going away.
    PolygonRef GetPolygonToSlice();
    // Replaces the object by one copy per world-space polygon (PieceMaker); answers the copies (empty:
    // vetoed or nothing to do). Runs the game hooks.
    ObjectList PerformResult(const PolygonList& polygons);

    // At start: collider type, the split of a collider of several outlines, the drawing for textureType.
    void Initialize();

private:
    friend class PieceMaker;
    void Unregister();

    engine::NotCopied<SliceRegistry*> registeredIn{nullptr};
    engine::NotCopied<ColliderType> colliderType{ColliderType::None};
    engine::NotCopied<bool> colliderKnown{false};
    engine::NotCopied<int> nextHandlerId{1};
    engine::NotCopied<std::vector<std::pair<int, SliceHandler>>> sliceEvent;
    engine::NotCopied<std::vector<std::pair<int, ResultHandler>>> sliceResultEvent;
};
