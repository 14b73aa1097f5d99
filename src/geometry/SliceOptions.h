// SliceOptions: the settings a cut runs with, handed down through every slicer call.
#pragma once
#include "geometry/SliceType.h"

struct SliceOptions {
    // Cut ends (chord ends, stroke portion ends) are moved this far out so they lie just outside the
    // material.
    float precision = 0.0001f;
    // A polygon whose bounds are below this on both sides is not cut: tiny debris stays whole. (The
    // crossing test itself is scale-free.)
    float minSize = 0.05f;
    // How free-hand strokes treat loops and bites from holes.
    SliceType complexSliceType = SliceType::Regular;
};
