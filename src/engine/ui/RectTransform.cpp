// RectTransform: anchored size, local rect and world corners.
#include "engine/ui/RectTransform.h"

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Works out a UI node's rectangle from its size, pivot and anchors, and converts points between
// that local space and the world. GetSize feeds GetRect, which in turn feeds the corner and hit
// tests, so they agree on stretched sizes. Loading keeps the current value of a pair unless the
// JSON holds exactly two numbers.
Vec2 ReadVec2(const JsonValue& v, Vec2 fallback) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return fallback;
    return {v[0].AsFloat(), v[1].AsFloat()};
}
}  // namespace

Vec2 RectTransform::GetSize() const {
    Vec2 s = size;
    // Stretching needs a parent with a RectTransform; otherwise size is used as it stands. The
    // parent's size is resolved the same way, so nested stretching works up the tree. A parent 400
    // wide with anchors 0 to 1 and size.x -20 gives 380.
    if (anchorMin == anchorMax || !GetGameObject() || !GetGameObject()->GetParent()) return s;
    auto* parent = GetGameObject()->GetParent()->GetComponent<RectTransform>();
    if (!parent) return s;
    Vec2 ps = parent->GetSize();
    s.x += ps.x * (anchorMax.x - anchorMin.x);
    s.y += ps.y * (anchorMax.y - anchorMin.y);
    return s;
}

LocalRect RectTransform::GetRect() const {
    Vec2 s = GetSize();
    // The pivot lies at the local origin: width 200 with pivot 0.25 spans -50 to 150.
    Vec2 min{-pivot.x * s.x, -pivot.y * s.y};
    return {min, min + s};
}

void RectTransform::GetWorldCorners(Vec2 (&out)[4]) const {
    LocalRect r = GetRect();
    Affine m = GetTransform().GetLocalToWorld();
    out[0] = m.Apply({r.min.x, r.min.y, 0}).XY();
    out[1] = m.Apply({r.max.x, r.min.y, 0}).XY();
    out[2] = m.Apply({r.max.x, r.max.y, 0}).XY();
    out[3] = m.Apply({r.min.x, r.max.y, 0}).XY();
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
    return GetTransform().InverseTransformPoint(Vec3(world)).XY();
}

Vec2 RectTransform::LocalToWorld(Vec2 local) const { return GetTransform().TransformPoint(Vec3(local)).XY(); }

bool RectTransform::ContainsWorldPoint(Vec2 world) const { return GetRect().Contains(WorldToLocal(world)); }

void RectTransform::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(
        s, {Field::Vec2("size"), Field::Vec2("pivot"), Field::Vec2("anchorMin"), Field::Vec2("anchorMax")});
    size = ReadVec2(s["size"], size);
    pivot = ReadVec2(s["pivot"], pivot);
    anchorMin = ReadVec2(s["anchorMin"], anchorMin);
    anchorMax = ReadVec2(s["anchorMax"], anchorMax);
}

}  // namespace engine
