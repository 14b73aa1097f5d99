// BasicTweenHandle: the chainable settings of tweens and sequences; each returns the handle, so
// tw.LocalMove(obj, p, 0.5f).SetEase(Ease::OutBack).OnComplete(fn) reads as one statement.
// Settings take effect when set before the tween starts (the frame after it was made, or when its
// sequence reaches it); callbacks and the ease may change at any time.
#pragma once
#include "engine/tween/TweenHandleBase.h"

namespace engine {

template <class Self>
class BasicTweenHandle : public TweenHandleBase {
public:
    using TweenHandleBase::TweenHandleBase;

    Self SetEase(Ease e) { return SetEase(e, DefaultEaseAmplitude(e)); }
    // amplitude: the Back curves' overshoot, the flash count of InOutFlash.
    Self SetEase(Ease e, float amplitude) {
        DoSetEase(e, amplitude);
        return self();
    }
    // Waits this long before starting; start values are read after the wait.
    Self SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // count: number of loops, -1 unlimited (inside a sequence unlimited counts as one).
    Self SetLoops(int count, LoopType type = LoopType::Restart) {
        DoSetLoops(count, type);
        return self();
    }
    // Binds the tween to an object (a GameObject or a component): once it is destroyed or awaits
    // destruction the tween stops without running anything more. Transform tweens bind their
    // object themselves. KillTweensOf finds tweens by it.
    Self SetTarget(Object* target) {
        DoSetTarget(target);
        return self();
    }
    // The end value counts from the start value (start + to); value tweens only.
    Self SetRelative(bool on = true) {
        DoSetRelative(on);
        return self();
    }
    Self OnStart(std::function<void()> fn) {
        DoOnStart(std::move(fn));
        return self();
    }
    Self OnUpdate(std::function<void()> fn) {
        DoOnUpdate(std::move(fn));
        return self();
    }
    Self OnStepComplete(std::function<void()> fn) {
        DoOnStepComplete(std::move(fn));
        return self();
    }
    Self OnComplete(std::function<void()> fn) {
        DoOnComplete(std::move(fn));
        return self();
    }
    // Tweens play from their creation; Play resumes a paused one.
    Self Play() {
        TweenHandleBase::Play();
        return self();
    }
    Self Pause() {
        TweenHandleBase::Pause();
        return self();
    }

private:
    Self self() const { return Self(node); }
};

}  // namespace engine
