// TweenHandleBase: settings and control through the weak reference.
#include "engine/tween/TweenHandleBase.h"

#include "engine/tween/TweenNode.h"

namespace engine {

using tween_detail::TweenNode;

void TweenHandleBase::Play() {
    // The flag is set on the root because only a top-level node's Advance reads it; set on a
    // nested part, it would stop nothing.
    if (auto n = node.lock()) n->Root().paused = false;
}

void TweenHandleBase::Pause() {
    if (auto n = node.lock()) n->Root().paused = true;
}

void TweenHandleBase::Kill(bool complete) {
    if (auto n = node.lock()) n->Kill(complete);
}

void TweenHandleBase::Complete() {
    if (auto n = node.lock()) n->Complete();
}

bool TweenHandleBase::IsActive() const {
    auto n = node.lock();
    // Asks the root, so a part that has already finished still answers true while its sequence
    // runs.
    return n && n->Root().IsActive();
}

bool TweenHandleBase::IsPlaying() const {
    auto n = node.lock();
    return n && n->Root().IsActive() && !n->Root().paused;
}

float TweenHandleBase::GetDuration() const {
    auto n = node.lock();
    // Unlike the control calls, this reads the node itself, so a part reports its own length and
    // not its sequence's.
    return n ? static_cast<float>(n->LoopDuration()) : 0.0f;
}

float TweenHandleBase::GetFullDuration() const {
    auto n = node.lock();
    return n ? static_cast<float>(n->Span()) : 0.0f;
}

void TweenHandleBase::DoSetEase(Ease e, float amplitude) {
    if (auto n = node.lock()) {
        n->ease = e;
        n->easeAmplitude = amplitude;
    }
}

void TweenHandleBase::DoSetDelay(float seconds) {
    // Refused once started, since the position within the loops is elapsed time minus the delay,
    // and a new delay would make a running tween jump. A negative value becomes 0.
    if (auto n = node.lock(); n && !n->started) n->delay = seconds > 0 ? seconds : 0;
}

void TweenHandleBase::DoSetLoops(int count, LoopType type) {
    if (auto n = node.lock(); n && !n->started) {
        // Any negative count is stored as -1, unlimited. Zero is kept and plays once, see
        // TweenNode::EffectiveLoops.
        n->loops = count < 0 ? -1 : count;
        n->loopType = type;
    }
}

void TweenHandleBase::DoSetTarget(Object* target) {
    if (auto n = node.lock()) n->SetTarget(target);
}

void TweenHandleBase::DoSetRelative(bool on) {
    if (auto n = node.lock(); n && !n->started) n->relative = on;
}

void TweenHandleBase::DoOnStart(std::function<void()> fn) {
    // Callbacks may be replaced even while the tween runs, because Fire calls a copy.
    if (auto n = node.lock()) n->onStart = std::move(fn);
}

void TweenHandleBase::DoOnUpdate(std::function<void()> fn) {
    if (auto n = node.lock()) n->onUpdate = std::move(fn);
}

void TweenHandleBase::DoOnStepComplete(std::function<void()> fn) {
    if (auto n = node.lock()) n->onStepComplete = std::move(fn);
}

void TweenHandleBase::DoOnComplete(std::function<void()> fn) {
    if (auto n = node.lock()) n->onComplete = std::move(fn);
}

}  // namespace engine
