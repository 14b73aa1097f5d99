// TweenNode: the timeline of one tween or sequence (delay, loops, easing, callbacks, target), driven
// by TweenSystem at the top level or by the sequence that holds it. Internal to the tween layer.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween_detail {

// Frame times are sums of float steps: a point reached within this is reached (25 steps of 0.02f
// fall short of 0.5 by 1e-8).
inline constexpr double kTimeEpsilon = 1e-5;

class TweenNode;

// Carried through one top-level step so any depth notices a kill or a lost target at once.
struct StepContext {
    TweenNode* root;
    bool Aborted() const;
};

class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Settings (set up before the tween starts).
    float delay = 0;
    int loops = 1;  // -1: unlimited (top level only; inside a sequence it counts as 1)
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float easeAmplitude = DefaultEaseAmplitude(kDefaultEase);
    bool relative = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    void SetTarget(Object* target);
    Object* GetTarget() const { return target.Get(); }
    // False once a bound target is destroyed or awaits destruction; true when none is bound.
    bool TargetAlive() const;
    // Whether this tween or any part of it is bound to o.
    virtual bool Refers(const Object* o) const;

    TweenNode* parent = nullptr;  // the sequence holding this one
    TweenNode& Root();
    bool IsNested() const { return parent != nullptr; }

    // State.
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    double elapsed = 0;  // top level: time since it began playing

    // One loop's length, and the whole span in a parent timeline (delay + loops), infinite for
    // unlimited loops.
    virtual double LoopDuration() const = 0;
    double Span() const;
    int EffectiveLoops() const;

    // Moves this node to time r of its own span (0 = where its delay begins). Returns false when
    // the step must stop: the outermost tween was killed, completed on request or lost a target.
    bool Goto(double r, StepContext& ctx);

    // Top-level control.
    void Advance(double dt);
    void Complete();
    void Kill(bool complete);
    bool IsActive() const { return !killed && !completed; }

protected:
    virtual void Begin() {}  // captures start values
    virtual bool BeginPass(int64_t /*pass*/, StepContext&) { return true; }
    virtual bool Render(int64_t pass, double u, StepContext& ctx) = 0;  // u: time within the pass
    virtual bool RewindToStart(StepContext& ctx) = 0;
    float PassProgress(int64_t pass, double u) const;  // eased fraction, yoyo passes mirrored
    bool Fire(const std::function<void()>& fn, StepContext& ctx);

private:
    friend struct StepContext;
    void RunTo(double r);

    Weak<Object> target;
    Weak<GameObject> targetObject;  // the object of a component target, for its pending destruction
    const Component* targetComponent = nullptr;  // valid while target answers
    bool hasTarget = false;
    int64_t pass = -1;  // -1 before the start
    bool inStep = false;
    bool completeRequested = false;
    bool completing = false;  // running to the end on request
};

}  // namespace engine::tween_detail
