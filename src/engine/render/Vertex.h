// Vertex and DrawKey: what every drawn thing is made of and where it goes in the draw order.
#pragma once
#include "base/Vec2.h"
#include "engine/render/Color.h"

namespace engine {

// World-space position, colour and texture coordinate (0..1, v up: v = 0 is the bottom of the
// picture, as in meshes).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// Draw order: sorting layer index, then order within the layer, then depth (larger z further
// back, drawn first), then submission order.
struct DrawKey {
    int layer = 1;  // SortingLayers::kDefault
    int order = 0;
    float depth = 0;
};

// Axis-aligned world rectangle used to clip UI (scroll views).
struct WorldRect {
    Vec2 min, max;
};

}  // namespace engine
