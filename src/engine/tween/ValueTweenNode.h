// ValueTweenNode: a tween of one value, given as a start capture and an apply of eased progress.
// Internal to the tween layer; TweenSystem builds the kinds (floats, positions, scales, shakes).
#pragma once
#include <functional>

#include "engine/tween/TweenNode.h"

namespace engine::tween_detail {

class ValueTweenNode : public TweenNode {
public:
    float duration = 0;
    // Called once when the tween starts (after its delay), to read the start value.
    std::function<void(const TweenNode&)> capture;
    // Sets the value at eased progress e (0 start, 1 end; Back curves go beyond).
    std::function<void(float e)> apply;

    double LoopDuration() const override { return duration; }

protected:
    void Begin() override;
    bool Render(int64_t pass, double u, StepContext& ctx) override;
    bool RewindToStart(StepContext& ctx) override;
};

}  // namespace engine::tween_detail
