// CleavixController: turns the primary pointer into slices. After every per-frame update (its LateUpdate)
// it follows the stroke of the active mode and, when the stroke ends, slices every registered sliceable
// object under it, then pushes the pieces. While rendering it draws the stroke with Max2D.
// Input is ignored while the game is not playing or the level has no slices left (SliceGameHooks); when
// that gate closes the stroke in progress is dropped. A press that lands on an interactable UI widget
// never starts a stroke. The strokes are the controller's own; its scene's SliceRegistry names it.
//
// JSON (all optional): {"type":"CleavixController", "addForce":true, "addForceAmount":5,
//   "sliceType":"Linear"|"Complex"|"Point"|"Polygon"|"Explode"|"Create" (or 0..5; default Complex),
//   "sliceLayer":0 (SetLayerType form: 0 all, n layer n - 1), "polygonType":"Rectangle"|"Circle"|
//   "Pentagon"|"Hexagon" (or 0..3), "polygonSize":1, "polygonDestroy":false, "minVertsDistance":1,
//   "material":{"texture":"...","color":[...]}, "createType":"Slice"|"PolygonType" (or 0..1),
//   "complexSliceType":"Regular"|"SliceHole"|"FillSlicedHole" (or 0..2), "drawSlicer":true,
//   "lineWidth":1, "zPosition":0, "slicerColor":[r,g,b,a] or 0..4 (an entry of the slicer colours),
//   "sliceRotation":"Random"|"Vertical"|"Horizontal" (or 0..2)}
// The game's levels use "sliceType":"Linear": only straight strokes charge the slice budget.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "base/EnumNames.h"
#include "engine/input/Input.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "geometry/Pair2f.h"
#include "geometry/Polygon.h"
#include "geometry/SliceType.h"
#include "slicing/MaterialSetting.h"
#include "slicing/Slice2DLayer.h"

class SliceRegistry;

class CleavixController : public engine::ComponentT<CleavixController> {
public:
    static constexpr std::string_view kTypeName = "CleavixController";

    enum class SliceType { Linear = 0, Complex = 1, Point = 2, Polygon = 3, Explode = 4, Create = 5 };
    static constexpr auto kSliceTypeNames =
        MakeEnumNames<SliceType>("Linear", "Complex", "Point", "Polygon", "Explode", "Create");
    enum class SliceRotation { Random = 0, Vertical = 1, Horizontal = 2 };
    static constexpr auto kSliceRotationNames =
        MakeEnumNames<SliceRotation>("Random", "Vertical", "Horizontal");
    enum class CreateType { Slice = 0, PolygonType = 1 };
    static constexpr auto kCreateTypeNames = MakeEnumNames<CreateType>("Slice", "PolygonType");

    bool addForce = true;
    float addForceAmount = 5.0f;
    SliceType sliceType = SliceType::Complex;
    Slice2DLayer sliceLayer = Slice2DLayer::Create();
    PolygonRef slicePolygon = Polygon::Create(Polygon::PolygonType::Pentagon, 1.0f);
    Polygon::PolygonType polygonType = Polygon::PolygonType::Circle;
    float polygonSize = 1.0f;
    bool polygonDestroy = false;
    MaterialSetting material;
    CreateType createType = CreateType::Slice;
    ::SliceType complexSliceType = ::SliceType::SliceHole;
    bool drawSlicer = true;
    float lineWidth = 1.0f;
    float zPosition = 0.0f;
    engine::Color slicerColor = engine::Color::Black();
    SliceRotation sliceRotation = SliceRotation::Random;
    // Set when a straight stroke ends; cleared by the sliceable object that charges the budget for it.
    bool isDrawLineSucceed = false;

    // The scene's controller (the last one made), or nullptr.
    static CleavixController* Of(const engine::Scene* scene);
    static const std::array<engine::Color, 5> slicerColors;

    CleavixController() = default;
    CleavixController(const CleavixController&) = default;
    ~CleavixController() override;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnRender(engine::Renderer& renderer) override;

    // The pointer in world coordinates (y up).
    static Vector2fRef GetMousePosition(const engine::Scene* scene);
    void SetSliceType(int type) { sliceType = static_cast<SliceType>(type); }
    // 0: every layer; n: only layer n - 1.
    void SetLayerType(int type);
    void SetSlicerColor(int colorInt);
    Pair2f& GetLinearPair() { return *linearPair; }
    const std::vector<PointList>& GetComplexEvents() const { return *complexEvents; }
    const std::vector<Pair2f>& GetLinearEvents() const { return *linearEvents; }
    const PointList& GetComplexPairs() const { return *complexPairs; }
    bool IsMouseDown() const { return mouseDown; }
    float GetMinVertsDistance() const { return minVertsDistance; }

    // Mode steps, each with the pointer's world position.
    void ForEachPointerEvent(const std::function<void(engine::InputEvent::Type, Vec2)>& fn) const;
    void UpdateLinear(const Vector2fRef& pos);
    void UpdateComplex(const Vector2fRef& pos);
    void UpdatePoint(const Vector2fRef& pos);
    void UpdatePolygon(const Vector2fRef& pos);
    void UpdateExplode(const Vector2fRef& pos);
    void UpdateCreate(const Vector2fRef& pos);

    // Actions.
    void LinearSlice(const Pair2f& slice);
    void ComplexSlice(const PointList& slice);
    void PointSlice(const Vector2f& pos);
    void PolygonSlice(const Vector2f& pos);
    void ExplodingSlice(const Vector2f& pos);
    void ExplodeAll();
    void CreatorSlice(const PointList& slice);
    void PolygonCreator(const Vector2f& pos);
    engine::GameObject* CreatePolygon(const PolygonRef& newPolygon);

    // Drops the stroke in progress: nothing is cut when the pointer goes up. Called when the gate closes
    // and when the game builds a level.
    void CancelStroke();

private:
    bool PointerDown() const;
    bool PointerHeld() const;
    // Whether the latest press belongs to a UI widget.
    bool PressOnWidget() const;
    // Appends points minVertsDistance apart along the way from the stroke's last point towards pos.
    void ResampleTo(const Vector2f& pos);

    float minVertsDistance = 1.0f;
    engine::NotCopied<bool> mouseDown{false};
    // Set by a press on a widget: that press is the UI's until the next one.
    engine::NotCopied<bool> pressRefused{false};
    engine::NotCopied<SliceRegistry*> registeredIn{nullptr};

    engine::NotCopied<std::vector<PointList>> complexEvents;
    engine::NotCopied<std::vector<Pair2f>> linearEvents;
    engine::NotCopied<PointList> complexPairs;
    // A copy gets points of its own: the stroke's ends are changed in place.
    struct OwnPair {
        Pair2f pair = Pair2f::Zero();
        OwnPair() = default;
        OwnPair(const OwnPair&) {}
        OwnPair& operator=(const OwnPair&) { return *this; }
        Pair2f& operator*() { return pair; }
        Pair2f* operator->() { return &pair; }
    };
    OwnPair linearPair;
};
