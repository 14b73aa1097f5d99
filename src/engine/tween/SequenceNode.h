// SequenceNode: a timeline of tweens, intervals and callbacks placed one after another or side by
// side, itself a tween (delay, loops, easing of its whole timeline). Internal to the tween layer.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine::tween_detail {

class SequenceNode : public TweenNode {
public:
    SequenceNode() {
        ease = Ease::Linear;
        easeAmplitude = DefaultEaseAmplitude(Ease::Linear);
    }

    // Placement of the parts; refused (false) once the sequence has started, and for a tween that
    // is already playing, already in a sequence, or that holds this sequence.
    bool Append(const std::shared_ptr<TweenNode>& part);
    bool Join(const std::shared_ptr<TweenNode>& part);  // starts with the part placed last
    bool Insert(double at, const std::shared_ptr<TweenNode>& part);
    bool AppendInterval(double seconds);
    bool AppendCallback(std::function<void()> fn);
    bool InsertCallback(double at, std::function<void()> fn);

    double LoopDuration() const override;
    bool Refers(const Object* o) const override;

protected:
    void Begin() override;
    bool BeginPass(int64_t pass, StepContext& ctx) override;
    bool Render(int64_t pass, double u, StepContext& ctx) override;
    bool RewindToStart(StepContext& ctx) override;

private:
    enum class Place { Append, Join, Insert, Interval };
    struct Item {
        Place place;
        double at = 0;  // Insert: the time; Interval: the length
        std::shared_ptr<TweenNode> node;
        std::function<void()> callback;
        double start = 0;    // resolved
        bool fired = false;  // callback ran in this forward pass
    };
    bool CanAdd() const;
    bool Adopt(const std::shared_ptr<TweenNode>& part);
    void Layout() const;
    bool MoveHead(double to, StepContext& ctx);

    mutable std::vector<Item> items;    // starts are resolved by the const Layout()
    mutable std::vector<size_t> order;  // items by start time, ties in placement order
    mutable double duration = 0;
    mutable bool laidOut = false;
    double head = 0;  // position on the timeline (0 .. duration)
};

}  // namespace engine::tween_detail
