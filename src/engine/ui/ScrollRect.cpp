// ScrollRect: drag, inertia, elastic spring-back and clamping of the content node.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Critically damped approach of current to target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        // Landing on the target also drops the velocity, or the next frame would carry the content
        // past it.
        out = target;
        velocity = 0;
    }
    return out;
}

// Resistance when the content is pulled past its bounds.
float RubberDelta(float overStretching, float viewSize) {
    // The result grows ever more slowly and stays below viewSize. Pulling 100 past a 400 view
    // gives about 48, with the sign of the pull.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::GetContent() const { return content->Get(); }

// The named viewport wins; without one the scroll view's own rect serves, and the result is null
// when neither exists.
RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* v = viewport->Get()) return v;
    return GetGameObject() ? GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

// Drags are measured in the viewport's space, which does not move with the content, so scrolling
// does not feed back into the pointer's delta.
Vec2 ScrollRect::ToViewLocal(Vec2 world) const {
    RectTransform* v = GetViewport();
    return v ? v->WorldToLocal(world) : world;
}

Vec2 ScrollRect::GetContentPosition() const {
    return C() ? C()->GetTransform().GetLocalPosition().XY() : Vec2{};
}

// Every move goes through here, so a switched-off axis keeps its coordinate whatever the caller
// worked out; z is kept as well.
void ScrollRect::SetContentPosition(Vec2 p) {
    if (!C()) return;
    Transform& t = C()->GetTransform();
    Vec3 old = t.GetLocalPosition();
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    t.SetLocalPosition({p.x, p.y, old.z});
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* v = GetViewport();
    RectTransform* c = C();
    if (!v || !c) return {};
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    // Starting from a real corner rather than zero keeps the origin out of the box. All four
    // corners are needed because rotated content may have its extremes at any of them.
    Bounds b{v->WorldToLocal(corners[0]), v->WorldToLocal(corners[0])};
    for (Vec2 w : corners) {
        Vec2 p = v->WorldToLocal(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view is held at its pivot side.
    LocalRect view = v->GetRect();
    Vec2 size = b.max - b.min;
    // Padding the box to at least the view's size lets the edge tests treat small content like
    // large. Content 100 high in a 400 view with pivot.y 1 gets 300 added below, so its top is
    // held at the view's top.
    Vec2 excess{std::max(0.0f, view.Width() - size.x), std::max(0.0f, view.Height() - size.y)};
    b.min.x -= excess.x * c->pivot.x;
    b.max.x += excess.x * (1 - c->pivot.x);
    b.min.y -= excess.y * c->pivot.y;
    b.max.y += excess.y * (1 - c->pivot.y);
    return b;
}

// Returns the correction that would close a gap between content and view edge after moving by
// delta, or zero on an axis without a gap. With the view's left edge at -200 and the content's at
// -150 after the move, off.x is -50. The 1e-3 slack keeps rounding errors from waking the spring.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 off;
    RectTransform* v = GetViewport();
    if (movementType == Movement::Unrestricted || !v || !C()) return off;
    Bounds b = ContentBoundsInView();
    LocalRect view = v->GetRect();
    if (horizontal) {
        float mn = b.min.x + delta.x, mx = b.max.x + delta.x;
        if (mn > view.min.x + 1e-3f)
            off.x = view.min.x - mn;
        else if (mx < view.max.x - 1e-3f)
            off.x = view.max.x - mx;
    }
    if (vertical) {
        float mn = b.min.y + delta.y, mx = b.max.y + delta.y;
        if (mx < view.max.y - 1e-3f)
            off.y = view.max.y - mx;
        else if (mn > view.min.y + 1e-3f)
            off.y = view.min.y - mn;
    }
    return off;
}

Vec2 ScrollRect::GetBoundsOffset() const { return CalculateOffset({}); }

Vec2 ScrollRect::GetNormalizedPosition() const {
    RectTransform* v = GetViewport();
    if (!v || !C()) return {};
    Bounds b = ContentBoundsInView();
    LocalRect view = v->GetRect();
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        // Range is the distance the content can travel. Content from -300 to 700 in a view from 0
        // to 400 has range 600 and position 0.5. Content that fits reports 0, avoiding a division
        // by zero.
        float range = (cmax - cmin) - (vmax - vmin);
        return range <= 1e-3f ? 0.0f : (vmin - cmin) / range;
    };
    return {axis(b.min.x, b.max.x, view.min.x, view.max.x), axis(b.min.y, b.max.y, view.min.y, view.max.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* v = GetViewport();
    if (!v || !C()) return;
    Bounds b = ContentBoundsInView();
    LocalRect view = v->GetRect();
    Vec2 pos = GetContentPosition();
    float rx = (b.max.x - b.min.x) - view.Width(), ry = (b.max.y - b.min.y) - view.Height();
    // Inverts GetNormalizedPosition: the content's minimum edge should sit at view.min - n *
    // range, and the position shifts by the difference. An axis with nothing to scroll stays put.
    if (rx > 0) pos.x += (view.min.x - n.x * rx) - b.min.x;
    if (ry > 0) pos.y += (view.min.y - n.y * ry) - b.min.y;
    SetContentPosition(pos);
    *velocity = Vec2{};
}

void ScrollRect::OnBeginDrag(Vec2 world) {
    *dragging = true;
    *velocity = Vec2{};
    *dragStartPointer = ToViewLocal(world);
    *dragStartContent = GetContentPosition();
    *prevContent = GetContentPosition();
}

// The position is always rebuilt from the drag's start, not added up from frame to frame, so
// resistance at the edge does not accumulate and the content returns to the pointer when it comes
// back.
void ScrollRect::OnDrag(Vec2 world) {
    if (!*dragging || !C()) return;
    Vec2 delta = ToViewLocal(world) - *dragStartPointer;
    Vec2 pos = *dragStartContent + delta;
    Vec2 off = CalculateOffset(pos - GetContentPosition());
    // This puts the content exactly at the edge, which is the final result for Clamped. Elastic
    // then gives back part of the pull: 100 past the edge of a 400 view shows as about 48.
    pos += off;
    if (movementType == Movement::Elastic) {
        RectTransform* v = GetViewport();
        LocalRect view = v ? v->GetRect() : LocalRect{};
        if (off.x != 0) pos.x -= RubberDelta(off.x, view.Width());
        if (off.y != 0) pos.y -= RubberDelta(off.y, view.Height());
    }
    SetContentPosition(pos);
}

// The velocity gathered by LateUpdate during the drag is left in place, and the content coasts on
// it.
void ScrollRect::OnEndDrag(Vec2 /*world*/) { *dragging = false; }

void ScrollRect::LateUpdate() {
    if (!C() || !GetScene()) return;
    const float dt = GetScene()->time.deltaTime;
    // A paused frame must stop here, since the velocity estimate below divides by dt.
    if (dt <= 0) return;
    Vec2 pos = GetContentPosition();
    // Measured before any movement this frame, so content that coasts over an edge is picked up by
    // the spring on the next frame with its velocity intact.
    Vec2 off = CalculateOffset({});
    Vec2& vel = *velocity;
    if (!*dragging && (off != Vec2{} || vel != Vec2{})) {
        float* p[2] = {&pos.x, &pos.y};
        float* v[2] = {&vel.x, &vel.y};
        const float o[2] = {off.x, off.y};
        const bool on[2] = {horizontal, vertical};
        for (int a = 0; a < 2; ++a) {
            if (!on[a]) {
                *v[a] = 0;
                continue;
            }
            // The spring comes before the inertia test, so Elastic content returns to its bounds
            // even with inertia off.
            if (movementType == Movement::Elastic && o[a] != 0) {
                *p[a] = SmoothDamp(*p[a], *p[a] + o[a], *v[a], elasticity, dt);
                // Speeds under one pixel per second count as stopped; while an offset remains the
                // spring still runs next frame.
                if (std::fabs(*v[a]) < 1) *v[a] = 0;
            } else if (inertia) {
                *v[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(*v[a]) < 1) *v[a] = 0;
                *p[a] += *v[a] * dt;
            } else {
                *v[a] = 0;
            }
        }
        if (movementType == Movement::Clamped) {
            // Coasting may have crossed an edge in this step, so the new position is tested before
            // it is applied, and velocity into the edge is dropped.
            Vec2 c = CalculateOffset(pos - GetContentPosition());
            pos += c;
            if (c.x != 0) vel.x = 0;
            if (c.y != 0) vel.y = 0;
        }
        SetContentPosition(pos);
    }
    if (*dragging && inertia) {
        Vec2 now = GetContentPosition();
        Vec2 v = (now - *prevContent) / dt;
        // Blending smooths uneven pointer samples: at 1/60 s each frame takes a sixth of the new
        // speed. Holding still before release therefore fades the velocity out.
        float k = std::min(1.0f, dt * 10);
        vel = vel + (v - vel) * k;
    }
    *prevContent = GetContentPosition();
}

void ScrollRect::Load(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kMovements[] = {"Unrestricted", "Elastic", "Clamped"};
    context.Fields(
        s, {Field::Child("content"), Field::Child("viewport"), Field::Bool("horizontal"),
            Field::Bool("vertical"), Field::Name("movementType", kMovements), Field::Number("elasticity"),
            Field::Bool("inertia"), Field::Number("decelerationRate")});
    if (s["content"].IsString()) contentPath = s["content"].AsString();
    if (s["viewport"].IsString()) viewportPath = s["viewport"].AsString();
    horizontal = s["horizontal"].AsBool(horizontal);
    vertical = s["vertical"].AsBool(vertical);
    // A name other than "Clamped" or "Unrestricted" selects Elastic.
    if (s["movementType"].IsString()) {
        const std::string& m = s["movementType"].AsString();
        movementType = m == "Clamped"        ? Movement::Clamped
                       : m == "Unrestricted" ? Movement::Unrestricted
                                             : Movement::Elastic;
    }
    elasticity = s["elasticity"].AsFloat(elasticity);
    inertia = s["inertia"].AsBool(inertia);
    decelerationRate = s["decelerationRate"].AsFloat(decelerationRate);
}

// Paths are resolved here, not in Load, and a target already set from code is kept. A path that
// finds nothing leaves the reference empty: without content the scroll view does nothing, and
// without a viewport it uses its own rect.
void ScrollRect::Awake() {
    if (!C() && !contentPath.empty())
        if (GameObject* o = GetGameObject()->Find(contentPath))
            *content = Weak<RectTransform>(o->GetComponent<RectTransform>());
    if (!viewport->Get() && !viewportPath.empty())
        if (GameObject* o = GetGameObject()->Find(viewportPath))
            *viewport = Weak<RectTransform>(o->GetComponent<RectTransform>());
}

}  // namespace engine
