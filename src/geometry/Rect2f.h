// Rect2f: an axis-aligned rectangle (corner x, y and size), the answer of the bounds queries.
#pragma once

struct Rect2f {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
