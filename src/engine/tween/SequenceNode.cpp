// SequenceNode: layout of the parts and the play head that walks them.
#include "engine/tween/SequenceNode.h"

#include <algorithm>
#include <cmath>

namespace engine::tween_detail {

// Keeps the parts, pauses and callbacks of a sequence in placement order, resolves them to start
// times, and moves a play head across that timeline. Placement is open only until the sequence
// starts or is killed. Layout then fixes the start times, the duration and a time-sorted order,
// and each rendered step turns pass progress into a head time for MoveHead, which drives the
// parts. A false result from a part or callback ends the step at once and is handed up to the
// caller.
bool SequenceNode::CanAdd() const { return !started && !killed; }

bool SequenceNode::Adopt(const std::shared_ptr<TweenNode>& part) {
    if (!part || !CanAdd() || part->parent || part->started || part->killed) return false;
    // Walks up through the enclosing sequences as well, because placing an ancestor inside its own
    // descendant would make a loop that Span and Refers would follow forever.
    for (const TweenNode* n = this; n; n = n->parent)
        if (n == part.get()) return false;  // a sequence cannot hold itself
    part->parent = this;
    laidOut = false;
    return true;
}

bool SequenceNode::Append(const std::shared_ptr<TweenNode>& part) {
    if (!Adopt(part)) return false;
    items.push_back({Place::Append, 0, part, {}});
    return true;
}

bool SequenceNode::Join(const std::shared_ptr<TweenNode>& part) {
    if (!Adopt(part)) return false;
    items.push_back({Place::Join, 0, part, {}});
    return true;
}

bool SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& part) {
    if (!Adopt(part)) return false;
    // Negative times become 0, so no item starts before the sequence does.
    items.push_back({Place::Insert, std::max(0.0, at), part, {}});
    return true;
}

bool SequenceNode::AppendInterval(double seconds) {
    if (!CanAdd()) return false;
    items.push_back({Place::Interval, std::max(0.0, seconds), nullptr, {}});
    laidOut = false;
    return true;
}

bool SequenceNode::AppendCallback(std::function<void()> fn) {
    if (!CanAdd()) return false;
    items.push_back({Place::Append, 0, nullptr, std::move(fn)});
    laidOut = false;
    return true;
}

bool SequenceNode::InsertCallback(double at, std::function<void()> fn) {
    if (!CanAdd()) return false;
    items.push_back({Place::Insert, std::max(0.0, at), nullptr, std::move(fn)});
    laidOut = false;
    return true;
}

// Placement is resolved late so parts can still be set up (delay, loops) after being added; it
// freezes when the sequence starts.
void SequenceNode::Layout() const {
    if (laidOut) return;
    // Appending A (1 s), joining B (2 s) and appending C gives starts 0, 0 and 2, since end is the
    // furthest finish so far rather than the finish of the last item.
    double end = 0, lastStart = 0;
    for (Item& it : items) {
        switch (it.place) {
            case Place::Append:
                it.start = end;
                break;
            case Place::Join:
                it.start = lastStart;
                break;
            case Place::Insert:
                it.start = it.at;
                break;
            case Place::Interval:
                it.start = end;
                break;
        }
        double span = it.place == Place::Interval ? it.at : 0;
        // Callbacks have no node and keep a span of 0.
        if (it.node) span = it.node->Span();
        end = std::max(end, it.start + span);
        // Intervals and callbacks set this too, so a Join right after an interval starts where the
        // interval starts.
        lastStart = it.start;
    }
    duration = end;
    order.resize(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Must be stable: items with equal start times keep their placement order, which is the order
    // their callbacks run in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].start < items[b].start; });
    laidOut = true;
}

double SequenceNode::LoopDuration() const {
    Layout();
    return duration;
}

bool SequenceNode::Refers(const Object* o) const {
    if (TweenNode::Refers(o)) return true;
    for (const Item& it : items)
        if (it.node && it.node->Refers(o)) return true;
    return false;
}

void SequenceNode::Begin() {
    Layout();
    head = 0;
}

bool SequenceNode::BeginPass(int64_t pass, StepContext& ctx) {
    const bool forward = loopType == LoopType::Restart || pass % 2 == 0;
    // A backward pass carries on from where the head stands, and the fired marks stay for MoveHead
    // to clear on the way back.
    if (!forward) return true;
    // A restart jumps back: parts are rewound, latest first, so the earliest start values win.
    if (pass > 0 && loopType == LoopType::Restart && !MoveHead(0, ctx)) return false;
    // Lets each callback run again in this pass.
    for (Item& it : items) it.fired = false;
    return true;
}

bool SequenceNode::Render(int64_t pass, double u, StepContext& ctx) {
    // An ease may take progress outside [0, 1], so the head is held within the timeline.
    return MoveHead(std::clamp(duration * PassProgress(pass, u), 0.0, duration), ctx);
}

bool SequenceNode::RewindToStart(StepContext& ctx) {
    if (!MoveHead(0, ctx)) return false;
    // MoveHead(0) leaves callbacks at time 0 marked, as their start is not past the head; clearing
    // all marks lets them run again.
    for (Item& it : items) it.fired = false;
    return true;
}

// Callbacks run when the head passes them going forward; parts follow the head either way.
bool SequenceNode::MoveHead(double to, StepContext& ctx) {
    // Equality counts as forward, so a first step to time 0 still runs the callbacks placed there.
    if (to >= head) {
        for (size_t idx : order) {
            Item& it = items[idx];
            // The order is sorted by start, so nothing after this item is due either.
            if (it.start > to + kTimeEpsilon) break;
            if (it.node) {
                // Parts get time relative to their own start. Those already passed are still
                // visited, with a time that may lie beyond their span, so a large step cannot
                // leave one short of its end.
                if (!it.node->Goto(to - it.start, ctx)) return false;
            } else if (it.callback && !it.fired) {
                // Marked before the call, so the mark stands even when Fire returns false and the
                // loop stops.
                it.fired = true;
                if (!Fire(it.callback, ctx)) return false;
            }
        }
    } else {
        for (auto r = order.rbegin(); r != order.rend(); ++r) {
            Item& it = items[*r];
            if (it.node) {
                // Parts that never started are left alone. For a started part placed at 2, moving
                // the head to 0.5 passes -1.5, a time before its start.
                if (it.node->started && !it.node->Goto(to - it.start, ctx)) return false;
            } else if (it.fired && it.start > to + kTimeEpsilon) {
                it.fired = false;
            }
        }
    }
    // Reached only when every visited item succeeded; after a failure the head keeps its old
    // position.
    head = to;
    return true;
}

}  // namespace engine::tween_detail
