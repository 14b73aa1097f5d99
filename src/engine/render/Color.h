// Color: linear RGBA in [0, 1], as components and materials store it.
#pragma once
#include <cstdint>

class JsonValue;

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; fallback when malformed.
    static Color FromHex(const char* hex, Color fallback = White());
    // [r, g, b] / [r, g, b, a] numbers in [0, 1], or a "#RRGGBB[AA]" string; fallback otherwise.
    static Color FromJson(const JsonValue& v, Color fallback = White());

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y + x * -1.0f) * t; }
    // Channel as a byte, clamped.
    static uint8_t ToByte(float v) {
        v = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace engine
