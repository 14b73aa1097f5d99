// TweenNode: stepping a timeline through its delay, passes and callbacks.
#include "engine/tween/TweenNode.h"

#include <cmath>
#include <limits>

#include "engine/scene/Component.h"

namespace engine::tween_detail {

bool StepContext::Aborted() const { return root->killed || root->completeRequested || !root->TargetAlive(); }

void TweenNode::SetTarget(Object* t) {
    target = Weak<Object>(t);
    hasTarget = t != nullptr;
    targetObject.Reset();
    targetComponent = nullptr;
    if (auto* obj = dynamic_cast<GameObject*>(t)) {
        targetObject = obj;
    } else if (auto* c = dynamic_cast<Component*>(t)) {
        targetObject = c->GetGameObject();
        targetComponent = c;
    }
}

namespace {

// A component awaiting destruction is no longer listed by its object.
bool Listed(const GameObject& obj, const Component* c) {
    for (const Component* x : obj.GetComponents<Component>())
        if (x == c) return true;
    return false;
}

}  // namespace

bool TweenNode::TargetAlive() const {
    if (!hasTarget) return true;
    if (!target) return false;
    // A component target whose object is already gone counts as gone too.
    GameObject* obj = targetObject.Get();
    if (!obj || obj->IsDestroyRequested()) return false;
    return !targetComponent || Listed(*obj, targetComponent);
}

bool TweenNode::Refers(const Object* o) const { return hasTarget && o && target.Get() == o; }

TweenNode& TweenNode::Root() {
    TweenNode* n = this;
    while (n->parent) n = n->parent;
    return *n;
}

int TweenNode::EffectiveLoops() const {
    if (LoopDuration() <= kTimeEpsilon) return 1;  // a zero-length tween plays once
    if (loops < 0) return parent ? 1 : -1;
    return loops == 0 ? 1 : loops;
}

double TweenNode::Span() const {
    const int l = EffectiveLoops();
    if (l < 0) return std::numeric_limits<double>::infinity();
    return delay + LoopDuration() * l;
}

float TweenNode::PassProgress(int64_t p, double u) const {
    const double d = LoopDuration();
    double f = d > kTimeEpsilon ? u / d : 1.0;
    if (loopType == LoopType::Yoyo && p % 2 == 1) f = 1.0 - f;
    return EaseValue(ease, static_cast<float>(f), easeAmplitude);
}

bool TweenNode::Fire(const std::function<void()>& fn, StepContext& ctx) {
    if (fn) {
        // A copy: the callback may replace this very function through a handle.
        auto call = fn;
        call();
    }
    if (ctx.Aborted()) return false;
    if (TargetAlive() || completed) return true;  // a finished part may lose its object
    ctx.root->killed = true;
    return false;
}

bool TweenNode::Goto(double r, StepContext& ctx) {
    if (completed && r >= Span() - kTimeEpsilon) return true;  // stays at its end
    if (!TargetAlive()) {
        // Whatever follows may rely on the lost object: the whole tween stops.
        ctx.root->killed = true;
        return false;
    }
    if (r < delay - kTimeEpsilon) {
        // Before the start: only a sequence moving back brings a node here once it began.
        if (started && pass >= 0 && !RewindToStart(ctx)) return false;
        pass = -1;
        completed = false;
        return true;
    }
    if (!started) {
        started = true;
        Begin();
        if (!Fire(onStart, ctx)) return false;
    }
    const double t = r - delay;
    const double d = LoopDuration();
    const int l = EffectiveLoops();
    int64_t k = 0;
    double u = 0;
    bool end = false;
    if (d <= kTimeEpsilon) {
        end = true;
    } else if (l >= 0 && t >= d * l - kTimeEpsilon) {
        k = l - 1;
        u = d;
        end = true;
    } else {
        k = static_cast<int64_t>(std::floor((t + kTimeEpsilon) / d));
        u = std::max(0.0, t - static_cast<double>(k) * d);
    }
    if (pass < 0) {
        pass = 0;
        if (!BeginPass(0, ctx)) return false;
    }
    // Every pass end crossed on the way is rendered and reported, however long the step.
    while (pass < k) {
        if (!Render(pass, d, ctx)) return false;
        if (!Fire(onStepComplete, ctx)) return false;
        ++pass;
        if (!BeginPass(pass, ctx)) return false;
    }
    if (k < pass) pass = k;  // a sequence moved back
    completed = false;
    if (!Render(pass, u, ctx)) return false;
    if (!Fire(onUpdate, ctx)) return false;
    if (end) {
        if (!Fire(onStepComplete, ctx)) return false;
        completed = true;
        if (!Fire(onComplete, ctx)) return false;
    }
    return true;
}

void TweenNode::RunTo(double r) {
    StepContext ctx{this};
    inStep = true;
    Goto(r, ctx);
    // A callback asked for the end while the step ran: finish now that the step is out of the way.
    if (!killed && completeRequested) {
        completeRequested = false;
        completing = true;  // further requests from the callbacks on the way are already met
        if (loops < 0) loops = static_cast<int>(std::max<int64_t>(pass, 0) + 1);
        Goto(Span(), ctx);
    }
    inStep = false;
    if (!TargetAlive()) killed = true;
}

void TweenNode::Advance(double dt) {
    if (killed || completed || paused || parent) return;
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    elapsed += dt;
    RunTo(elapsed);
}

void TweenNode::Complete() {
    if (parent) return Root().Complete();
    if (killed || completed) return;
    if (inStep) {
        if (!completing) completeRequested = true;
        return;
    }
    // Unlimited loops end with the loop under way.
    if (loops < 0) loops = static_cast<int>(std::max<int64_t>(pass, 0) + 1);
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    elapsed = Span();
    RunTo(elapsed);
}

void TweenNode::Kill(bool complete) {
    if (parent) return Root().Kill(complete);
    if (complete) {
        Complete();
        if (inStep) return;  // finished by the step under way
    }
    killed = true;
}

}  // namespace engine::tween_detail
