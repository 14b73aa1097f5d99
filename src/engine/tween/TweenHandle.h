// TweenHandle: the handle of a tween or a sequence, to chain its settings and to keep (e.g. a
// timer that may be killed later). An empty or ended handle is inert.
#pragma once
#include "engine/tween/BasicTweenHandle.h"

namespace engine {

class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<tween_detail::TweenNode> n) : BasicTweenHandle(std::move(n)) {}
    // Any handle, a sequence's included, can be kept as a TweenHandle.
    TweenHandle(const TweenHandleBase& h) : BasicTweenHandle(h.Lock()) {}
};

}  // namespace engine
