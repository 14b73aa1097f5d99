// ScrollRect: a scroll view. Dragging moves its content node (a child of the viewport) inside
// the viewport, its own rect unless "viewport" names another. After release the content coasts
// (inertia) and, Elastic, springs back inside the bounds, or, Clamped, never leaves them.
// JSON: {"type":"ScrollRect","content":"Viewport/Content","viewport":"Viewport","horizontal":false,
//        "vertical":true,"movementType":"Elastic"|"Clamped"|"Unrestricted","elasticity":0.1,
//        "inertia":true,"decelerationRate":0.135}
#pragma once
#include <string>

#include "base/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public ComponentT<ScrollRect> {
public:
    static constexpr std::string_view kTypeName = "ScrollRect";
    enum class Movement { Unrestricted, Elastic, Clamped };

    bool horizontal = false;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    RectTransform* GetContent() const;
    void SetContent(RectTransform* c) { *content = Weak<RectTransform>(c); }
    RectTransform* GetViewport() const;
    Vec2 GetVelocity() const { return *velocity; }
    bool IsDragging() const { return *dragging; }
    // 0..1 along each axis (0: left / bottom).
    Vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    // How far the content lies outside the bounds (0 when inside), in viewport pixels.
    Vec2 GetBoundsOffset() const;
    void StopMovement() { *velocity = Vec2{}; }

    // Called by the event system, with pointer positions in world space.
    void OnBeginDrag(Vec2 world);
    void OnDrag(Vec2 world);
    void OnEndDrag(Vec2 world);

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Vec2 ToViewLocal(Vec2 world) const;
    Vec2 GetContentPosition() const;
    void SetContentPosition(Vec2 p);
    struct Bounds {
        Vec2 min, max;
    };
    Bounds ContentBoundsInView() const;
    Vec2 CalculateOffset(Vec2 delta) const;

    std::string contentPath, viewportPath;
    RectTransform* C() const { return content->Get(); }
    NotCopied<Weak<RectTransform>> content;
    NotCopied<Weak<RectTransform>> viewport;
    NotCopied<Vec2> velocity;
    NotCopied<bool> dragging;
    NotCopied<Vec2> dragStartPointer;
    NotCopied<Vec2> dragStartContent;
    NotCopied<Vec2> prevContent;
};

}  // namespace engine
