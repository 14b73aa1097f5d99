// Vec2: the one 2D point/vector type of every layer; float for the game, double (Vec2d) where the
// triangulator needs the extra bits.
#pragma once
#include <cmath>

template <class T>
struct Vec2T {
    T x = 0, y = 0;
    constexpr Vec2T() = default;
    constexpr Vec2T(T x_, T y_) : x(x_), y(y_) {}
    // Between precisions only on request: a silent double to float drop would hide rounding.
    template <class U>
    constexpr explicit Vec2T(Vec2T<U> o) : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)) {}

    constexpr Vec2T operator+(Vec2T o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2T operator-(Vec2T o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2T operator-() const { return {-x, -y}; }
    constexpr Vec2T operator*(T s) const { return {x * s, y * s}; }
    constexpr Vec2T operator/(T s) const { return {x / s, y / s}; }
    Vec2T& operator+=(Vec2T o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2T& operator-=(Vec2T o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2T& operator*=(T s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2T&) const = default;
    T Length() const { return std::sqrt(x * x + y * y); }
    constexpr T Dot(Vec2T o) const { return x * o.x + y * o.y; }
    constexpr T Cross(Vec2T o) const { return x * o.y - y * o.x; }
    Vec2T Normalized() const {
        const T l = Length();
        return l > T(1e-12) ? Vec2T{x / l, y / l} : Vec2T{};
    }
    static T Distance(Vec2T a, Vec2T b) { return (a - b).Length(); }
};

template <class T>
constexpr Vec2T<T> operator*(T s, Vec2T<T> v) {
    return v * s;
}

using Vec2 = Vec2T<float>;
using Vec2d = Vec2T<double>;
