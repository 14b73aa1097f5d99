// SliceType: how free-hand strokes treat loops and cuts inside the material.
#pragma once

enum class SliceType {
    Regular = 0,         // plain cuts only
    SliceHole = 1,       // a loop or a bite from a hole enlarges or creates a hole
    FillSlicedHole = 2,  // as SliceHole, and the cut-out material becomes a piece too
};
