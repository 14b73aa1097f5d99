// Vec2: 2D float vector (world units or pixels).
#pragma once
#include <cmath>

namespace engine {

// Plain float arithmetic in the plane: the binary operators return new vectors, the compound ones
// change the left side in place, and Normalized and Distance both build on Length.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, without tolerance, so values that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Signed: (1, 0) with (0, 1) gives 1, and swapping them gives -1.
    constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    Vec2 Normalized() const {
        float l = Length();
        // A length of 1e-12 or less yields the zero vector, avoiding division by zero, so the
        // result isn't always unit length.
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace engine
