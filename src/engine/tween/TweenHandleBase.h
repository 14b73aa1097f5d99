// TweenHandleBase: a weak reference to a tween or sequence, safe to keep after it ended (every
// call then does nothing and the queries answer false). The chainable front is BasicTweenHandle.
#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace tween_detail {
class TweenNode;
}

class TweenHandleBase {
public:
    TweenHandleBase() = default;
    explicit TweenHandleBase(std::weak_ptr<tween_detail::TweenNode> n) : node(std::move(n)) {}

    // Control. A tween inside a sequence is controlled through its sequence: these act on the
    // outermost one.
    void Play();
    void Pause();
    // Stops the tween. complete=false: where it stands, no OnComplete. complete=true: jumps to the
    // end first (setting end values, running the callbacks passed on the way and OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end as Kill(true) does; unlimited loops end with the loop under way.
    void Complete();

    // Playing or paused, not yet completed or killed.
    bool IsActive() const;
    bool IsPlaying() const;
    // One loop's length and the whole length with delay and loops (infinite when unlimited).
    float GetDuration() const;
    float GetFullDuration() const;
    // Clears the reference; the tween itself runs on.
    void Reset() { node.reset(); }
    bool operator==(const TweenHandleBase& o) const {
        return !node.owner_before(o.node) && !o.node.owner_before(node);
    }

    std::shared_ptr<tween_detail::TweenNode> Lock() const { return node.lock(); }

protected:
    void DoSetEase(Ease e, float amplitude);
    void DoSetDelay(float seconds);
    void DoSetLoops(int count, LoopType type);
    void DoSetTarget(Object* target);
    void DoSetRelative(bool on);
    void DoOnStart(std::function<void()> fn);
    void DoOnUpdate(std::function<void()> fn);
    void DoOnStepComplete(std::function<void()> fn);
    void DoOnComplete(std::function<void()> fn);

    std::weak_ptr<tween_detail::TweenNode> node;
};

}  // namespace engine
