// Small option types of tweens: how loops repeat and how rotation tweens turn.
#pragma once

namespace engine {

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // loops alternate forwards and backwards
};

enum class RotateMode {
    Fast,           // turn the shortest way to the target rotation
    FastBeyond360,  // run each Euler angle from its present value to the target, so 0 -> 720 spins twice
    Add,            // the angles are added to the present rotation (about the parent's, or the world's, axes)
};

}  // namespace engine
