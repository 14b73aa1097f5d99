// ValueTweenNode: capture at the start, apply on every step.
#include "engine/tween/ValueTweenNode.h"

namespace engine::tween_detail {

void ValueTweenNode::Begin() {
    if (capture) capture(*this);
}

bool ValueTweenNode::Render(int64_t pass, double u, StepContext&) {
    if (apply) apply(PassProgress(pass, u));
    return true;
}

bool ValueTweenNode::RewindToStart(StepContext&) {
    if (apply) apply(0.0f);
    return true;
}

}  // namespace engine::tween_detail
