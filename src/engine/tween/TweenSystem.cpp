// TweenSystem: the tween kinds and the per-frame advance.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/ValueTweenNode.h"

namespace engine {

using tween_detail::SequenceNode;
using tween_detail::TweenNode;
using tween_detail::ValueTweenNode;

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Of(const Scene& scene) { return scene.GetService<TweenSystem>(); }

// Null when the component is in no scene.
TweenSystem* TweenSystem::Of(const Component& c) {
    Scene* s = c.GetScene();
    return s ? Of(*s) : nullptr;
}

void TweenSystem::AfterUpdate(Scene&, float dt) { Advance(dt); }

void TweenSystem::Advance(float dt) {
    // A counter and not a flag: if a callback calls Advance again, the inner call must not compact
    // the list the outer loop is still indexing.
    ++advancing;
    // Tweens made by callbacks during this pass join at the end and wait for the next frame.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenNode> n = tweens[i];  // a callback may grow the list
        n->Advance(dt);
    }
    --advancing;
    Compact();
}

void TweenSystem::Compact() {
    // Removing entries during a pass would shift the indexes of Advance, so calls made from its
    // callbacks do nothing here and the outermost Advance compacts at its end.
    if (advancing) return;
    // Parts taken into a sequence leave the list too: the sequence holds and drives them from then
    // on, and their own Advance returns at once.
    std::erase_if(tweens,
                  [](const std::shared_ptr<TweenNode>& n) { return n->IsNested() || !n->IsActive(); });
}

// The list holds the owning reference. Handles are weak, so a node that was not registered would
// be gone as soon as the function creating it returned.
template <class N>
std::shared_ptr<N> TweenSystem::Register(std::shared_ptr<N> n) {
    tweens.push_back(n);
    return n;
}

std::shared_ptr<ValueTweenNode> TweenSystem::NewValueNode(float duration) {
    auto n = std::make_shared<ValueTweenNode>();
    // A negative duration becomes 0; such a tween reaches its end on the first step past its
    // delay.
    n->duration = std::max(0.0f, duration);
    return Register(std::move(n));
}

namespace {

// Start and end of a value tween, filled when it starts.
template <class T>
struct Span {
    T from{}, to{};
};

// Exact at the end, so a finished tween leaves precisely its end value.
Vec3 Lerp(Vec3 a, Vec3 b, float e) { return e == 1.0f ? b : a + (b - a) * e; }
// Values of e above 1 extrapolate, so an overshooting ease passes the target: from 0 to 10 at e =
// 1.2 gives 12.
float Lerp(float a, float b, float e) { return e == 1.0f ? b : a + (b - a) * e; }

// Connects a getter and setter to the node through a Span shared by both closures: capture fills
// it when the tween starts, and apply reads it at every step. The getter is not called at
// creation, so a delayed tween sets out from the value found after the delay.
template <class T>
void BindValue(ValueTweenNode& n, std::function<T()> getter, std::function<void(T)> setter, T to) {
    auto span = std::make_shared<Span<T>>();
    n.capture = [span, getter = std::move(getter), to](const TweenNode& self) {
        span->from = getter();
        // relative is read here and not when the tween is made, so a setting chained afterwards
        // still counts. With from = 3 and to = 2, a relative tween ends at 5, an absolute one at
        // 2.
        span->to = self.relative ? span->from + to : to;
    };
    n.apply = [span, setter = std::move(setter)](float e) { setter(Lerp(span->from, span->to, e)); };
}

}  // namespace

TweenHandle TweenSystem::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                               float duration) {
    auto n = NewValueNode(duration);
    // With either function missing nothing is bound, yet the node stays registered and the caller
    // gets a handle to it.
    if (getter && setter) BindValue<float>(*n, std::move(getter), std::move(setter), to);
    return TweenHandle(n);
}

TweenHandle TweenSystem::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto n = NewValueNode(duration);
    // The start is a constant getter. If set relative, the end is from + to, so from 2 to 5 ends
    // at 7.
    if (onValue)
        BindValue<float>(
            *n, [from] { return from; }, std::move(onValue), to);
    return TweenHandle(n);
}

TweenHandle TweenSystem::Vector(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                                float duration) {
    auto n = NewValueNode(duration);
    if (getter && setter) BindValue<Vec3>(*n, std::move(getter), std::move(setter), to);
    return TweenHandle(n);
}

namespace {

// One axis of a position: the other axes are read fresh at every step, so two tweens may drive
// two axes of one object.
template <int Axis>
float& AxisRef(Vec3& v) {
    if constexpr (Axis == 0)
        return v.x;
    else if constexpr (Axis == 1)
        return v.y;
    else
        return v.z;
}

}  // namespace

// The closures keep a raw pointer to obj. Binding it as target is what protects them: Goto checks
// TargetAlive before it renders and kills the whole tween once the object is gone. The other
// object tweens below rely on the same binding. A null obj yields an empty handle, on which
// chained settings do nothing.
TweenHandle TweenSystem::Move(GameObject* obj, Vec3 to, float duration) {
    if (!obj) return TweenHandle();
    return Vector([obj] { return obj->transform.GetPosition(); },
                  [obj](Vec3 p) { obj->transform.SetPosition(p); }, to, duration)
        .SetTarget(obj);
}

TweenHandle TweenSystem::MoveX(GameObject* obj, float to, float duration) {
    if (!obj) return TweenHandle();
    return Float([obj] { return obj->transform.GetPosition().x; },
                 [obj](float v) {
                     Vec3 p = obj->transform.GetPosition();
                     AxisRef<0>(p) = v;
                     obj->transform.SetPosition(p);
                 },
                 to, duration)
        .SetTarget(obj);
}

TweenHandle TweenSystem::MoveY(GameObject* obj, float to, float duration) {
    if (!obj) return TweenHandle();
    return Float([obj] { return obj->transform.GetPosition().y; },
                 [obj](float v) {
                     Vec3 p = obj->transform.GetPosition();
                     AxisRef<1>(p) = v;
                     obj->transform.SetPosition(p);
                 },
                 to, duration)
        .SetTarget(obj);
}

TweenHandle TweenSystem::LocalMove(GameObject* obj, Vec3 to, float duration) {
    if (!obj) return TweenHandle();
    return Vector([obj] { return obj->transform.GetLocalPosition(); },
                  [obj](Vec3 p) { obj->transform.SetLocalPosition(p); }, to, duration)
        .SetTarget(obj);
}

namespace {

// AxisRef needs a modifiable vector, hence the local copy; the axis is returned by value.
template <int Axis>
std::function<float()> LocalAxisGetter(GameObject* obj) {
    return [obj] {
        Vec3 p = obj->transform.GetLocalPosition();
        return AxisRef<Axis>(p);
    };
}

template <int Axis>
std::function<void(float)> LocalAxisSetter(GameObject* obj) {
    return [obj](float v) {
        Vec3 p = obj->transform.GetLocalPosition();
        AxisRef<Axis>(p) = v;
        obj->transform.SetLocalPosition(p);
    };
}

}  // namespace

TweenHandle TweenSystem::LocalMoveX(GameObject* obj, float to, float duration) {
    if (!obj) return TweenHandle();
    return Float(LocalAxisGetter<0>(obj), LocalAxisSetter<0>(obj), to, duration).SetTarget(obj);
}

TweenHandle TweenSystem::LocalMoveY(GameObject* obj, float to, float duration) {
    if (!obj) return TweenHandle();
    return Float(LocalAxisGetter<1>(obj), LocalAxisSetter<1>(obj), to, duration).SetTarget(obj);
}

TweenHandle TweenSystem::LocalMoveZ(GameObject* obj, float to, float duration) {
    if (!obj) return TweenHandle();
    return Float(LocalAxisGetter<2>(obj), LocalAxisSetter<2>(obj), to, duration).SetTarget(obj);
}

TweenHandle TweenSystem::Scale(GameObject* obj, Vec3 to, float duration) {
    if (!obj) return TweenHandle();
    return Vector([obj] { return obj->transform.GetLocalScale(); },
                  [obj](Vec3 s) { obj->transform.SetLocalScale(s); }, to, duration)
        .SetTarget(obj);
}

// The null check is left to the Vec3 overload.
TweenHandle TweenSystem::Scale(GameObject* obj, float to, float duration) {
    return Scale(obj, Vec3{to, to, to}, duration);
}

namespace {

// Which fields matter depends on the mode: Fast uses q0 and q1, FastBeyond360 uses e0 and e1, and
// Add uses q0 with e1 as the angles to turn by.
struct RotationSpan {
    RotateMode mode = RotateMode::Fast;
    Quat q0, q1;
    Vec3 e0, e1;
};

// The world flag must be the same in capture and apply, or a local start rotation would be written
// back as a world one.
void BindRotation(ValueTweenNode& n, GameObject* obj, bool world, Vec3 degrees, RotateMode mode) {
    auto span = std::make_shared<RotationSpan>();
    n.capture = [span, obj, world, degrees, mode](const TweenNode& self) {
        const Transform& t = obj->transform;
        span->q0 = world ? t.GetRotation() : t.GetLocalRotation();
        span->e0 = span->q0.ToEuler();
        // Relative "turn to" means "turn by".
        span->mode = self.relative && mode == RotateMode::Fast ? RotateMode::Add : mode;
        span->q1 = Quat::Euler(degrees);
        // Only a relative FastBeyond360 adds the start angles: from 30 degrees, turning by 360
        // ends at 390. For Add, e1 stays the plain turn, as apply multiplies it onto q0.
        span->e1 = span->mode == RotateMode::FastBeyond360 && self.relative ? span->e0 + degrees : degrees;
    };
    n.apply = [span, obj, world](float e) {
        Quat q;
        switch (span->mode) {
            case RotateMode::Fast:
                // Works on orientations, so whole turns vanish: a target of 360 degrees is the
                // same as 0.
                q = Quat::Slerp(span->q0, span->q1, e);
                break;
            case RotateMode::FastBeyond360:
                // Interpolates the angles themselves, which keeps whole turns: from 0 to 720
                // degrees, e = 0.5 stands at 360.
                q = Quat::Euler(Lerp(span->e0, span->e1, e));
                break;
            case RotateMode::Add:
                // The angles are scaled before the quaternion is built, so turns past 360 count as
                // well: 360 degrees at e = 0.25 is a quarter turn from the start rotation.
                q = Quat::Euler(span->e1 * e) * span->q0;
                break;
        }
        if (world)
            obj->transform.SetRotation(q);
        else
            obj->transform.SetLocalRotation(q);
    };
}

}  // namespace

TweenHandle TweenSystem::Rotate(GameObject* obj, Vec3 degrees, float duration, RotateMode mode) {
    if (!obj) return TweenHandle();
    auto n = NewValueNode(duration);
    BindRotation(*n, obj, true, degrees, mode);
    n->SetTarget(obj);
    return TweenHandle(n);
}

TweenHandle TweenSystem::LocalRotate(GameObject* obj, Vec3 degrees, float duration, RotateMode mode) {
    if (!obj) return TweenHandle();
    auto n = NewValueNode(duration);
    BindRotation(*n, obj, false, degrees, mode);
    n->SetTarget(obj);
    return TweenHandle(n);
}

namespace {

struct ShakePath {
    Vec3 start;
    std::vector<Vec3> points;  // offsets from start; first and last are zero
};

// A uniform height z with a uniform angle around it spreads directions evenly over the sphere. The
// radius s makes the length 1, for example z = 0.6 gives s = 0.8; the max keeps rounding from
// taking the root of a negative number.
Vec3 RandomUnit(Random& r) {
    const float z = r.Range(-1.0f, 1.0f);
    const float phi = r.Range(0.0f, 6.2831853f);
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

// The way back (-d), turned by up to maxDegrees about an axis across it.
Vec3 NextDirection(Vec3 d, float maxDegrees, Random& r) {
    const Vec3 back = -d;
    if (maxDegrees <= 0) return back;
    // The cross product is perpendicular to back but shrinks to nothing when the random vector
    // lies along it. A length below 0.5 after normalizing marks that case; the z axis is tried
    // next, then x, which is across back when back itself lies along z.
    Vec3 axis = back.Cross(RandomUnit(r)).Normalized();
    if (axis.Length() < 0.5f) axis = back.Cross(Vec3{0, 0, 1}).Normalized();
    if (axis.Length() < 0.5f) axis = {1, 0, 0};
    const float angle = r.Range(-maxDegrees, maxDegrees);
    return Quat::AxisAngle(axis, angle).Rotate(back).Normalized();
}

}  // namespace

TweenHandle TweenSystem::ShakeScale(GameObject* obj, float duration, Vec3 strength, int vibrato,
                                    float randomness, bool fadeOut) {
    if (!obj) return TweenHandle();
    auto n = NewValueNode(duration);
    // The path sets its own rhythm, so its legs get equal time unless the caller chains another
    // ease.
    n->ease = Ease::Linear;
    n->easeAmplitude = DefaultEaseAmplitude(Ease::Linear);
    // The generator is chosen now but drawn from only in capture, so it must still exist when the
    // tween starts.
    Random* random = obj->GetScene() ? &obj->GetScene()->random : &fallbackRandom;
    const int count = std::max(1, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    auto path = std::make_shared<ShakePath>();
    n->capture = [path, obj, strength, count, randomness, fadeOut, random](const TweenNode&) {
        path->start = obj->transform.GetLocalScale();
        // One point per swing plus a zero offset at each end: 10 swings make 12 points and 11
        // legs.
        path->points.assign(static_cast<size_t>(count) + 2, Vec3{});
        Vec3 dir = RandomUnit(*random);
        for (int i = 1; i <= count; ++i) {
            if (i > 1) dir = NextDirection(dir, randomness, *random);
            // The first swing has full strength and the last 1/count: with 4 swings the factors
            // are 1, 0.75, 0.5 and 0.25.
            const float fade = fadeOut ? static_cast<float>(count - i + 1) / static_cast<float>(count) : 1.0f;
            path->points[static_cast<size_t>(i)] = strength.Scaled(dir) * fade;
        }
    };
    n->apply = [path, obj](float e) {
        if (path->points.empty()) return;
        const size_t legs = path->points.size() - 1;
        // The clamp keeps an overshooting ease inside the path. With 11 legs, e = 0.5 gives x =
        // 5.5, halfway between points 5 and 6.
        const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(legs);
        // At e = 1, x equals legs; the min holds i on the last leg, whose end is the zero offset,
        // so the object returns to its start scale.
        const size_t i = std::min(legs - 1, static_cast<size_t>(x));
        const Vec3 off = Lerp(path->points[i], path->points[i + 1], x - static_cast<float>(i));
        obj->transform.SetLocalScale(path->start + off);
    };
    n->SetTarget(obj);
    return TweenHandle(n);
}

TweenHandle TweenSystem::ShakeScale(GameObject* obj, float duration, float strength, int vibrato,
                                    float randomness, bool fadeOut) {
    return ShakeScale(obj, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// Registered at once, so it starts with the next Advance unless paused; parts have to be placed
// before that, as a started sequence refuses them.
SequenceHandle TweenSystem::Sequence() { return SequenceHandle(Register(std::make_shared<SequenceNode>())); }

SequenceHandle TweenSystem::Delay(float seconds, std::function<void()> fn, Object* target) {
    // A target lost during the wait kills the sequence, and fn does not run. A null target binds
    // nothing.
    return Sequence().AppendInterval(seconds).AppendCallback(std::move(fn)).SetTarget(target);
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Completion callbacks may add tweens: walk the ones present now, by index.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenNode> n = tweens[i];
        // Parts are skipped because their sequence answers for them through Refers. A sequence
        // with one matching part is killed whole and counts once.
        if (n->IsNested() || !n->IsActive() || !n->Refers(target)) continue;
        n->Kill(complete);
        ++killed;
    }
    Compact();
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    // Tweens that completion callbacks add during the walk lie past this count and keep running.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenNode> n = tweens[i];
        if (!n->IsNested()) n->Kill(complete);
    }
    Compact();
}

int TweenSystem::GetActiveCount() const {
    int c = 0;
    // The list may still hold ended or nested nodes until the next Compact, so they are filtered
    // here. Paused tweens count as active.
    for (auto& n : tweens)
        if (!n->IsNested() && n->IsActive()) ++c;
    return c;
}

}  // namespace engine
