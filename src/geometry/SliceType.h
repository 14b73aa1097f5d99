// SliceType: how free-hand strokes treat loops and cuts inside the material.
#pragma once
#include "base/EnumNames.h"

enum class SliceType {
    Regular = 0,         // plain cuts only
    SliceHole = 1,       // a loop or a bite from a hole enlarges or creates a hole
    FillSlicedHole = 2,  // as SliceHole, and the cut-out material becomes a piece too
};

inline constexpr auto kSliceTypeNames = MakeEnumNames<SliceType>("Regular", "SliceHole", "FillSlicedHole");
