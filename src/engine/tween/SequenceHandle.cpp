// SequenceHandle: forwards placements to the sequence node.
#include "engine/tween/SequenceHandle.h"

#include "base/Log.h"
#include "engine/tween/SequenceNode.h"

namespace engine {

namespace {

// Passes each placement call on to the sequence node behind a weak handle, then returns a copy of
// the handle for chaining. An expired handle, or one whose node is not a sequence, yields null
// here and the call does nothing, without a log line. A placement the node itself refuses is
// logged as an error.
tween_detail::SequenceNode* AsSequence(const std::shared_ptr<tween_detail::TweenNode>& n) {
    return dynamic_cast<tween_detail::SequenceNode*>(n.get());
}

// A refused placement is a caller's mistake that would silently change a timeline: say so.
void Check(bool placed) {
    if (!placed) Log::Error("Tween: placement refused (sequence started, or part playing or placed already)");
}

}  // namespace

SequenceHandle SequenceHandle::Append(const TweenHandleBase& part) {
    // The locked pointer stays in a local so the node outlives the raw pointer taken from it.
    auto n = node.lock();
    if (auto* s = AsSequence(n)) Check(s->Append(part.Lock()));
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandleBase& part) {
    auto n = node.lock();
    if (auto* s = AsSequence(n)) Check(s->Join(part.Lock()));
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandleBase& part) {
    auto n = node.lock();
    // The node raises a negative time to 0 rather than refusing it.
    if (auto* s = AsSequence(n)) Check(s->Insert(atTime, part.Lock()));
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) {
    auto n = node.lock();
    // No part is involved, so this is refused only once the sequence has started or been killed.
    if (auto* s = AsSequence(n)) Check(s->AppendInterval(seconds));
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> fn) {
    auto n = node.lock();
    if (auto* s = AsSequence(n)) Check(s->AppendCallback(std::move(fn)));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, std::function<void()> fn) {
    auto n = node.lock();
    if (auto* s = AsSequence(n)) Check(s->InsertCallback(atTime, std::move(fn)));
    return *this;
}

}  // namespace engine
