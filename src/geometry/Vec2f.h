// Vec2f: a plain 2D float vector by value; the point objects of the kit wrap one (Vector2f).
#pragma once

struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2f operator+(Vec2f o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2f operator-(Vec2f o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2f operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2f&) const = default;
};
