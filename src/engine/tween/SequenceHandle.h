// SequenceHandle: the handle of a sequence, adding the placement of its parts to the settings.
// Parts are placed before the sequence starts (it starts on the frame after it was made); a part
// must be a tween that has not started and belongs to no other sequence, else it is refused.
#pragma once
#include <functional>

#include "engine/tween/BasicTweenHandle.h"

namespace engine {

class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<tween_detail::TweenNode> n) : BasicTweenHandle(std::move(n)) {}

    // After everything placed so far.
    SequenceHandle Append(const TweenHandleBase& part);
    // At the same time as the part placed last.
    SequenceHandle Join(const TweenHandleBase& part);
    // At a time from the sequence's start (overlapping freely).
    SequenceHandle Insert(float atTime, const TweenHandleBase& part);
    // A pause before whatever is appended next.
    SequenceHandle AppendInterval(float seconds);
    // A call when the play head reaches this point; callbacks at one point run in placement order.
    SequenceHandle AppendCallback(std::function<void()> fn);
    SequenceHandle InsertCallback(float atTime, std::function<void()> fn);
};

}  // namespace engine
