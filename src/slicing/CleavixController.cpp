// CleavixController: stroke following per mode, the slices at stroke end, forces, and stroke drawing.
#include "slicing/CleavixController.h"

#include <cmath>

#include "base/JsonValue.h"
#include "base/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "geometry/ComplexSlicerExtended.h"
#include "geometry/MathHelper.h"
#include "slicing/Cleavix.h"
#include "slicing/ColliderLineRenderer2D.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/Max2D.h"
#include "slicing/PolygonGenerator2D.h"
#include "slicing/SliceGameHooks.h"
#include "slicing/SliceRegistry.h"

using namespace engine;

// Indexed by SetSlicerColor, and so by a numeric "slicerColor" in the settings: 0 is black, 3 is
// red. Reordering the entries changes the colour that stored numbers select.
const std::array<Color, 5> CleavixController::slicerColors = {Color::Black(), Color::Green(), Color::Yellow(),
                                                              Color::Red(), Color(1, 0.25f, 0.125f, 1)};

namespace {

// Gives nullptr both without a scene and without an Input service, so callers need just one check
// before they read the pointer.
const Input* InputOf(const Scene* scene) { return scene ? scene->GetService<Input>() : nullptr; }

Vec2 ToVec2(const Vector2f& p) { return {p.vector.x, p.vector.y}; }

}  // namespace

// Runs the same cleanup as the callback, so the registry doesn't keep a pointer to a dead
// controller. A second run does nothing, because the first one empties registeredIn.
CleavixController::~CleavixController() { OnDestroy(); }

// The result is nullptr when the scene has no registry, and also when no controller is registered
// in it at the moment.
CleavixController* CleavixController::Of(const Scene* scene) {
    SliceRegistry* registry = SliceRegistry::Find(scene);
    return registry ? registry->controller : nullptr;
}

void CleavixController::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Bool("addForce"),
                       Field::Number("addForceAmount"),
                       Field::Enum("sliceType", kSliceTypeNames.Span()),
                       Field::Number("sliceLayer"),
                       Field::Enum("polygonType", Polygon::kPolygonTypeNames.Span()),
                       Field::Number("polygonSize"),
                       Field::Bool("polygonDestroy"),
                       Field::Number("minVertsDistance"),
                       Field::Object("material"),
                       Field::Enum("createType", kCreateTypeNames.Span()),
                       Field::Enum("complexSliceType", ::kSliceTypeNames.Span()),
                       Field::Bool("drawSlicer"),
                       Field::Number("lineWidth"),
                       Field::Number("zPosition"),
                       {"slicerColor", Field::kNumber | Field::kString | Field::kArray},
                       Field::Enum("sliceRotation", kSliceRotationNames.Span())});
    // Each read passes the member's present value as its fallback, so a key left out of the
    // settings keeps the default from the class.
    addForce = s["addForce"].AsBool(addForce);
    addForceAmount = s["addForceAmount"].AsFloat(addForceAmount);
    sliceType = kSliceTypeNames.Read(s["sliceType"], sliceType);
    // The layer filter is rebuilt only when a number is given. Otherwise the one made with the
    // controller stays.
    if (s["sliceLayer"].IsNumber()) SetLayerType(s["sliceLayer"].AsInt());
    polygonType = Polygon::kPolygonTypeNames.Read(s["polygonType"], polygonType);
    polygonSize = s["polygonSize"].AsFloat(polygonSize);
    polygonDestroy = s["polygonDestroy"].AsBool(polygonDestroy);
    minVertsDistance = s["minVertsDistance"].AsFloat(minVertsDistance);
    if (s.Has("material")) material.Load(s["material"], context, "material");
    createType = kCreateTypeNames.Read(s["createType"], createType);
    // The leading :: matters: it names the free-hand cut types, while the plain kSliceTypeNames in
    // this class holds the stroke modes used for sliceType above.
    complexSliceType = ::kSliceTypeNames.Read(s["complexSliceType"], complexSliceType);
    drawSlicer = s["drawSlicer"].AsBool(drawSlicer);
    lineWidth = s["lineWidth"].AsFloat(lineWidth);
    zPosition = s["zPosition"].AsFloat(zPosition);
    // A number picks a palette entry, and one out of range changes nothing. Other forms go through
    // Color::FromJson with the present colour as fallback.
    if (s["slicerColor"].IsNumber())
        SetSlicerColor(s["slicerColor"].AsInt());
    else if (s.Has("slicerColor"))
        slicerColor = Color::FromJson(s["slicerColor"], slicerColor);
    sliceRotation = kSliceRotationNames.Read(s["sliceRotation"], sliceRotation);
}

void CleavixController::Awake() {
    // The controller sets the kit's class-wide free-hand setting.
    ProcessState::Register(&Cleavix::ResetClassSettings);
    if (Scene* scene = GetScene()) {
        // The registry is remembered so that OnDestroy can reach it without asking for the scene
        // again. A later controller overwrites the entry, so the last one to wake is the one Of
        // returns.
        registeredIn = &SliceRegistry::Of(*scene);
        (*registeredIn)->controller = this;
    }
}

void CleavixController::OnDestroy() {
    SliceRegistry* registry = registeredIn;
    // Clears the entry only while it still names this controller. If A wakes and then B,
    // destroying A must leave B registered.
    if (registry && registry->controller == this) registry->controller = nullptr;
    registeredIn = nullptr;
}

// With mouseDown false, a later release finds no stroke to finish in the Linear, Complex and
// Create steps. If the pointer is still held when input opens again, those steps start a fresh
// stroke at the place it has then reached.
void CleavixController::CancelStroke() {
    mouseDown = false;
    complexPairs->clear();
    linearPair->A->Set(0, 0);
    linearPair->B->Set(0, 0);
}

Vector2fRef CleavixController::GetMousePosition(const Scene* scene) {
    const Input* input = InputOf(scene);
    // Without an Input service the pointer reads as the world origin.
    Vec2 w = input ? input->GetPointerWorld() : Vec2{};
    return MakePoint(w.x, w.y);
}

void CleavixController::SetLayerType(int type) {
    if (type == 0) {
        sliceLayer.SetLayerType(Slice2DLayer::Type::All);
    } else {
        sliceLayer.SetLayerType(Slice2DLayer::Type::Selected);
        // Clearing has to come before SetLayer, or it would drop the layer just chosen. Type 3,
        // for example, ends with only layer 2 enabled.
        sliceLayer.DisableLayers();
        sliceLayer.SetLayer(type - 1, true);
    }
}

void CleavixController::SetSlicerColor(int colorInt) {
    // An index outside the palette is ignored and the present colour stays.
    if (colorInt >= 0 && colorInt < static_cast<int>(slicerColors.size()))
        slicerColor = slicerColors[static_cast<size_t>(colorInt)];
}

bool CleavixController::PointerDown() const {
    const Input* input = InputOf(GetScene());
    return input && input->GetPointerDown();
}

bool CleavixController::PointerHeld() const {
    const Input* input = InputOf(GetScene());
    return input && input->GetPointer();
}

bool CleavixController::PressOnWidget() const {
    const Scene* scene = GetScene();
    const EventSystem* events = scene ? scene->GetService<EventSystem>() : nullptr;
    return events && events->IsPressOnWidget();
}

// ---- The step ------------------------------------------------------------------------------------

void CleavixController::LateUpdate() {
    // Decided at the press whatever the gate: a press on the start button held until play opens is
    // still the interface's.
    if (PointerDown()) pressRefused = PressOnWidget();
    SliceGameHooks& hooks = SliceGameHooks::Of(GetScene());
    if (!hooks.IsPlaying() || hooks.GetSliceCount() <= 0) {
        // A stroke held over the closing must not cut when play resumes.
        CancelStroke();
        return;
    }
    // The refusal outlasts the press frame: until another press is judged, mouseDown is forced to
    // false and no mode step runs. Without that, the held-pointer fallback in the mode steps would
    // start a stroke from a press that belongs to a widget.
    if (pressRefused) {
        *mouseDown = false;
        return;
    }
    Vector2fRef pos = GetMousePosition(GetScene());
    // Both lists are emptied before the mode step, which then adds the strokes that end in this
    // frame. Readers therefore have to look before the next step that gets this far.
    complexEvents->clear();
    linearEvents->clear();
    switch (sliceType) {
        case SliceType::Linear:
            UpdateLinear(pos);
            break;
        case SliceType::Complex:
            UpdateComplex(pos);
            break;
        case SliceType::Point:
            UpdatePoint(pos);
            break;
        case SliceType::Polygon:
            UpdatePolygon(pos);
            break;
        case SliceType::Explode:
            UpdateExplode(pos);
            break;
        case SliceType::Create:
            UpdateCreate(pos);
            break;
    }
}

// The frame's pointer events in their order, positions in world units: a press, its moves and its
// release can all come within one frame (a quick flick), and the stroke must start at the press.
void CleavixController::ForEachPointerEvent(const std::function<void(InputEvent::Type, Vec2)>& fn) const {
    const Input* input = InputOf(GetScene());
    if (!input) return;
    // Key events are dropped here, so the Key cases in the callers' switches have nothing to do.
    // Positions are converted from canvas to world units before fn sees them.
    for (const InputEvent& e : input->GetFrameEvents())
        if (e.type != InputEvent::Type::Key) fn(e.type, Input::CanvasToWorld(e.position));
}

// Replays the frame's events on one pair of points. A press at (0,0) and a release at (3,4) in the
// same frame still cut from (0,0) to (3,4), which the single position in pos could not show.
void CleavixController::UpdateLinear(const Vector2fRef& pos) {
    ForEachPointerEvent([this](InputEvent::Type type, Vec2 w) {
        switch (type) {
            case InputEvent::Type::Down:
                linearPair->A->Set(w.x, w.y);
                linearPair->B->Set(w.x, w.y);
                mouseDown = true;
                break;
            case InputEvent::Type::Move:
                if (*mouseDown) linearPair->B->Set(w.x, w.y);
                break;
            case InputEvent::Type::Up:
                // A release without a stroke is normal: the stroke may have been dropped by
                // CancelStroke, or its press may have been refused.
                if (!*mouseDown) break;
                mouseDown = false;
                // The finger leaves where the release happened.
                linearPair->B->Set(w.x, w.y);
                LinearSlice(*linearPair);
                linearEvents->push_back(*linearPair);
                break;
            case InputEvent::Type::Key:
                break;
        }
    });
    // A press that came while input was ignored left no start: the stroke starts where the pointer is.
    if (PointerHeld() && !*mouseDown) {
        linearPair->A->Set(*pos);
        linearPair->B->Set(*pos);
        mouseDown = true;
    }
}

// Walks from the last stored point towards pos in steps of minVertsDistance and leaves the
// remainder for the next call. With a distance of 1, a last point (0,0) and pos (2.5,0), it adds
// (1,0) and (2,0); the remaining 0.5 is not stored. The stroke must not be empty, since its last
// point is read first, and minVertsDistance must be above 0, because only the step brings the loop
// closer to its end.
void CleavixController::ResampleTo(const Vector2f& pos) {
    Vector2f last(*complexPairs->back());
    while (Vector2f::Distance(last, pos) > minVertsDistance) {
        last.Push(Vector2f::Atan2(pos, last), minVertsDistance);
        // A copy is stored because last keeps moving in the next rounds.
        complexPairs->push_back(CopyPoint(last));
    }
}

void CleavixController::UpdateComplex(const Vector2fRef& pos) {
    ForEachPointerEvent([this](InputEvent::Type type, Vec2 w) {
        switch (type) {
            case InputEvent::Type::Down:
                complexPairs->clear();
                complexPairs->push_back(MakePoint(w.x, w.y));
                mouseDown = true;
                break;
            case InputEvent::Type::Move:
                // Fast moves are filled in with evenly spaced points, so the stroke's density
                // doesn't depend on how often the pointer reports.
                if (*mouseDown && !complexPairs->empty()) ResampleTo(Vector2f(w.x, w.y));
                break;
            case InputEvent::Type::Up: {
                if (!*mouseDown) break;
                mouseDown = false;
                // The finger leaves where the release happened: the stroke runs on to it, the short rest
                // included.
                const Vector2f end(w.x, w.y);
                if (!complexPairs->empty()) {
                    ResampleTo(end);
                    // Adds the rest that ResampleTo leaves out, such as the last 0.5 of a 2.5 long
                    // way. The check keeps a release exactly on the last point from storing that
                    // point twice.
                    if (Vector2f::Distance(*complexPairs->back(), end) > 0)
                        complexPairs->push_back(MakePoint(w.x, w.y));
                }
                // This setting is shared by the whole Cleavix class, so it is written right before
                // the cut. ComplexSlice doesn't write it itself: a direct caller cuts with
                // whatever value was set last.
                Cleavix::complexSliceType = complexSliceType;
                ComplexSlice(*complexPairs);
                complexEvents->push_back(*complexPairs);
                break;
            }
            case InputEvent::Type::Key:
                break;
        }
    });
    // A press that came while input was ignored left no start: the stroke starts where the pointer is.
    if (PointerHeld() && !*mouseDown) {
        complexPairs->clear();
        complexPairs->push_back(pos);
        mouseDown = true;
    }
}

// Acts on the press alone, with no stroke to follow, so mouseDown is left as it is.
void CleavixController::UpdatePoint(const Vector2fRef& pos) {
    if (PointerDown()) PointSlice(*pos);
}

void CleavixController::UpdateExplode(const Vector2fRef& pos) {
    if (PointerDown()) ExplodingSlice(*pos);
}

void CleavixController::UpdatePolygon(const Vector2fRef& pos) {
    // Set in every frame, pressed or not, because OnRender draws nothing without it: this keeps
    // the shape visible under the pointer before the press.
    mouseDown = true;
    if (PointerDown()) PolygonSlice(*pos);
}

// Has two ways to work. PolygonType places a ready shape on the press. Slice collects points while
// the pointer is held and turns them into an object in the first frame in which it is up. Points
// are taken once per frame from pos, not from the event list.
void CleavixController::UpdateCreate(const Vector2fRef& pos) {
    const bool down = PointerDown();
    if (down) {
        complexPairs->clear();
        complexPairs->push_back(pos);
    }
    if (createType == CreateType::PolygonType) {
        mouseDown = true;
        if (down) PolygonCreator(*pos);
        return;
    }
    if (PointerHeld()) {
        // The empty case covers a press that came while input was ignored: the outline then starts
        // where the pointer is now. Otherwise a point is kept only if it is farther than
        // minVertsDistance from the last one.
        if (complexPairs->empty() || Vector2f::Distance(*pos, *complexPairs->back()) > minVertsDistance)
            complexPairs->push_back(pos);
        mouseDown = true;
        return;
    }
    // Idle frames stop here. Clearing the flag next makes each release build at most one object.
    if (!mouseDown) return;
    mouseDown = false;
    // CreateSlice gets its own list, and a null result creates nothing. The collected points stay
    // until the next press or CancelStroke.
    if (PolygonRef polygon = ComplexSlicerExtended::CreateSlice(std::make_shared<PointList>(*complexPairs)))
        CreatePolygon(polygon);
}

// ---- Actions -------------------------------------------------------------------------------------

void CleavixController::LinearSlice(const Pair2f& slice) {
    // Raised before the cut and whether or not anything is hit, so it tells that a straight stroke
    // ended, not that a piece was made.
    isDrawLineSucceed = true;
    std::vector<Slice2D> results = Cleavix::LinearSliceAll(GetScene(), slice, &sliceLayer);
    if (!addForce) return;
    // The push follows the stroke from A to B. For A (0,0), B (0,2) and an amount of 5, theta is a
    // quarter turn and the force is about (0,5).
    const float theta = Vector2f::Atan2(*slice.B, *slice.A);
    const Vec2 force = Vec2{std::cos(theta), std::sin(theta)} * addForceAmount;
    // Each piece with a body gets the full force at every collision point, so two points at an
    // amount of 5 add up to 10. Pieces without a Rigidbody2D are skipped.
    for (const Slice2D& r : results)
        for (GameObject* piece : r.pieceObjects)
            if (auto* body = piece->GetComponent<Rigidbody2D>())
                for (const Vector2fRef& p : r.collisions) body->AddForceAtPosition(force, ToVec2(*p));
}

void CleavixController::ComplexSlice(const PointList& slice) {
    std::vector<Slice2D> results = Cleavix::ComplexSliceAll(GetScene(), slice, &sliceLayer);
    if (!addForce) return;
    for (const Slice2D& r : results) {
        std::vector<Pair2f> segments = Pair2f::GetList(r.collisions, true);
        // Without segments there is nothing to push along, and the share below would divide by
        // zero.
        if (segments.empty()) continue;
        // The amount is split over the segments, so a stroke with many points pushes no harder in
        // total: 5 over 4 segments gives 1.25 each.
        const float share = addForceAmount * (1.0f / static_cast<float>(segments.size()));
        for (GameObject* piece : r.pieceObjects) {
            auto* body = piece->GetComponent<Rigidbody2D>();
            if (!body) continue;
            for (const Pair2f& s : segments) {
                const float a = Vector2f::Atan2(*s.B, *s.A);
                // Each share acts at the middle of its segment, for example at (1,0) for (0,0) to
                // (2,0).
                const Vec2 mid = (ToVec2(*s.A) + ToVec2(*s.B)) * 0.5f;
                body->AddForceAtPosition(Vec2{std::cos(a), std::sin(-a)} * share, mid);
            }
        }
    }
}

// Angles are in radians: Random draws from a full turn, Vertical is a quarter turn and Horizontal
// a half turn. Random falls back to 0 without a scene, as the generator belongs to the scene.
void CleavixController::PointSlice(const Vector2f& pos) {
    float angle = 0;
    switch (sliceRotation) {
        case SliceRotation::Random:
            angle = GetScene() ? GetScene()->random.Range(0.0f, 6.2831855f) : 0.0f;
            break;
        case SliceRotation::Vertical:
            angle = 1.5707964f;
            break;
        case SliceRotation::Horizontal:
            angle = 3.1415927f;
            break;
    }
    Cleavix::PointSliceAll(GetScene(), pos, angle, &sliceLayer);
}

void CleavixController::PolygonSlice(const Vector2f& pos) {
    PolygonRef shape = Polygon::Create(polygonType, polygonSize);
    // The second shape is 10% larger than the cutting one, 1.1 for a size of 1, and is passed as
    // nullptr when polygonDestroy is off.
    PolygonRef destroyShape = polygonDestroy ? Polygon::Create(polygonType, polygonSize * 1.1f) : nullptr;
    Cleavix::PolygonSliceAll(GetScene(), pos, shape, destroyShape, &sliceLayer);
}

namespace {

// Pushes each piece along the direction from its position to target; the force acts at the centre of
// the piece's collider bounds, taken to world space.
void PushPieces(const std::vector<Slice2D>& results, Vec2 target, float amount) {
    for (const Slice2D& r : results)
        for (GameObject* piece : r.pieceObjects) {
            auto* body = piece->GetComponent<Rigidbody2D>();
            if (!body) continue;
            const Vec2 p = piece->transform.GetPosition().XY();
            // A piece exactly at the target has no direction of its own; atan2(0, 0) gives 0, so
            // it is pushed along +x.
            const float theta = std::atan2(target.y - p.y, target.x - p.x);
            Vec2 at = p;
            if (PolygonRef poly = ColliderPolygons::CreateFromCollider(*piece)) {
                Rect2f b = poly->GetBounds();
                // The bounds are in the piece's local space, so their centre has to go through the
                // transform. A box with x 1 and width 4 has its centre at local x 3. Without a
                // collider polygon the piece's position is used instead.
                at = piece->transform.TransformPoint({b.x + b.width / 2, b.y + b.height / 2, 0}).XY();
            }
            // The direction has length 1, so the force is a tenth of amount whatever the distance
            // to the target: 5 gives 0.5.
            body->AddForceAtPosition(Vec2{std::cos(theta), std::sin(theta)} * (amount / 10.0f), at);
        }
}

}  // namespace

void CleavixController::ExplodingSlice(const Vector2f& pos) {
    std::vector<Slice2D> results = Cleavix::ExplodingSliceAll(GetScene(), pos, &sliceLayer);
    if (addForce) PushPieces(results, ToVec2(pos), addForceAmount);
}

void CleavixController::ExplodeAll() {
    std::vector<Slice2D> results = Cleavix::ExplodeAll(GetScene(), &sliceLayer);
    // There is no pointer position here, so the world origin serves as the target.
    if (addForce) PushPieces(results, {0, 0}, addForceAmount);
}

// Does the same as the end of a Create stroke, but for points the caller supplies in world space.
// The list is copied, and the caller's own stays as it was.
void CleavixController::CreatorSlice(const PointList& slice) {
    if (PolygonRef polygon = ComplexSlicerExtended::CreateSlice(std::make_shared<PointList>(slice)))
        CreatePolygon(polygon);
}

void CleavixController::PolygonCreator(const Vector2f& pos) {
    // The shape is moved to pos first, because CreatePolygon expects world coordinates.
    CreatePolygon(Polygon::Create(polygonType, polygonSize)->ToOffset(pos));
}

// Builds a complete sliceable object from a world-space outline and returns it, or nullptr without
// a scene or polygon. The order matters: the object must exist before the outline can be converted
// with its transform, and the collider must exist before the mesh is made from it.
GameObject* CleavixController::CreatePolygon(const PolygonRef& newPolygon) {
    Scene* scene = GetScene();
    if (!scene || !newPolygon) return nullptr;
    GameObject* object = scene->CreateObject("Polygon", GetGameObject());
    object->AddComponent<Rigidbody2D>();
    object->AddComponent<ColliderLineRenderer2D>()->color = Color::Black();
    // The stroke is in world space; the new object sits under the controller's object.
    PolygonRef local = ColliderPolygons::ToLocalSpace(*newPolygon, object->transform);
    PolygonGenerator2D::GenerateCollider(*object, *local);
    auto* c = object->AddComponent<Cleavix>();
    c->textureType = Cleavix::TextureType::Mesh;
    // New objects take the controller's material, the one read from its own settings.
    c->material = material;
    PolygonGenerator2D::GenerateMeshFromCollider(*object, {1, 1});
    return object;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CleavixController::OnRender(Renderer& renderer) {
    Vector2fRef pos = GetMousePosition(GetScene());
    if (!drawSlicer) return;
    Max2D& pen = Max2D::Of(*GetScene());
    pen.SetTarget(&renderer);
    pen.SetBorder(false);
    pen.SetSmooth(true);
    // The pen gets a quarter of the configured width, 0.25 for a lineWidth of 1.
    pen.SetLineWidth(lineWidth * 0.25f);
    if (!mouseDown) return;
    pen.SetColor(slicerColor);
    switch (sliceType) {
        case SliceType::Linear:
            pen.DrawLine(*linearPair->A, *linearPair->B, zPosition);
            break;
        case SliceType::Complex:
        case SliceType::Create:
            // With ready shapes there are no collected points to show, so the shape itself is
            // drawn at the pointer. Every other case draws the stored stroke, if it has points.
            if (sliceType == SliceType::Create && createType != CreateType::Slice) {
                pen.DrawStrippedLine(Polygon::Create(polygonType, polygonSize)->Points(), minVertsDistance,
                                     zPosition, true, pos.get());
            } else if (!complexPairs->empty()) {
                pen.DrawStrippedLine(*complexPairs, minVertsDistance, zPosition,
                                     sliceType == SliceType::Create, nullptr);
                // Small squares mark the newest and the first point. Both reads rely on the check
                // above that the stroke isn't empty.
                pen.DrawLineSquare(*complexPairs->back(), 0.5f, zPosition);
                pen.DrawLineSquare(*complexPairs->front(), 0.5f, zPosition);
            }
            break;
        case SliceType::Polygon:
            // Rebuilt on each draw, so a change of polygonType or polygonSize shows at once.
            // PolygonSlice makes its own shape from the same two values and doesn't use this one.
            slicePolygon = Polygon::Create(polygonType, polygonSize);
            pen.DrawStrippedLine(slicePolygon->Points(), minVertsDistance, zPosition, false, pos.get());
            break;
        // These modes act at the press and have no stroke to draw.
        case SliceType::Point:
        case SliceType::Explode:
            break;
    }
}
