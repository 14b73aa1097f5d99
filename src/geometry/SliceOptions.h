// SliceOptions: the settings a cut runs with, handed down through every slicer call.
#pragma once
#include "geometry/SliceType.h"

struct SliceOptions {
    // Cut ends (chord ends, stroke portion ends) are moved this far out so they lie just outside the
    // material.
    float precision = 0.0001f;
    // How free-hand strokes treat loops and bites from holes.
    SliceType complexSliceType = SliceType::Regular;
};
