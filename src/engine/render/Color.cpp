// Color parsing from data files.
#include "engine/render/Color.h"

#include <cstring>
#include <string>

#include "base/JsonValue.h"

namespace engine {

namespace {
// Turns a data file's colour, a # string or an array of numbers, into a Color. FromJson picks the
// form and hands strings to FromHex; malformed input yields the caller's whole fallback, not a
// partly read colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::FromHex(const char* hex, Color fallback) {
    if (!hex || hex[0] != '#') return fallback;
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return fallback;
    // Alpha starts opaque, so six digits suffice.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(hex[1 + 2 * i]), lo = HexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return fallback;
        // For "#ff8000" the second pair gives 8 * 16 + 0 = 128.
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::FromJson(const JsonValue& v, Color fallback) {
    if (v.IsString()) return FromHex(v.AsString().c_str(), fallback);
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) return fallback;
    for (size_t i = 0; i < v.Size(); ++i)
        if (!v[i].IsNumber()) return fallback;
    // Array numbers are passed on unscaled and unclamped.
    return {v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat(), v.Size() == 4 ? v[3].AsFloat() : 1.0f};
}

}  // namespace engine
