// RectTransform: the rectangle of a UI node in its own local space, in canvas pixels.
// The node's position is its object's local position (px under the canvas); the rect spans
// size around the pivot (0..1, y up). Stretching anchors (anchorMin != anchorMax on an axis)
// make the size on that axis the parent's size times the anchor span plus size.
// JSON:
// {"type":"RectTransform","size":[200,80],"pivot":[0.5,0.5],"anchorMin":[0.5,0.5],"anchorMax":[0.5,0.5]}
#pragma once
#include "base/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

struct LocalRect {
    Vec2 min, max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public ComponentT<RectTransform> {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    Vec2 size{100, 100};  // with stretching anchors: added to the stretched size
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    // The size after anchors.
    Vec2 GetSize() const;
    void SetSize(Vec2 s) { size = s; }
    LocalRect GetRect() const;
    // Corners in world space: bottom-left, bottom-right, top-right, top-left.
    void GetWorldCorners(Vec2 (&out)[4]) const;
    // World point inside the rect (tested in local space, so rotation and scale count).
    bool ContainsWorldPoint(Vec2 world) const;
    Vec2 WorldToLocal(Vec2 world) const;
    Vec2 LocalToWorld(Vec2 local) const;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
};

}  // namespace engine
