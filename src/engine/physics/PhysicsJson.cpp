// Readers for physics settings: points as [x, y] pairs or {x, y} objects.
#include "engine/physics/PhysicsJson.h"

namespace engine::physics_json {

namespace {
// Converts JSON values into points, floats and flags for the physics components. The vector
// readers go through ReadPoint, which reports failure instead of guessing, so callers can keep a
// fallback or skip the entry. Array elements past the second are ignored: [1, 2, 3] reads as (1,
// 2).
bool ReadPoint(const JsonValue& v, Vec2& out) {
    if (v.IsArray() && v.Size() >= 2 && v[0].IsNumber() && v[1].IsNumber()) {
        out = {v[0].AsFloat(), v[1].AsFloat()};
        return true;
    }
    if (v.IsObject() && v["x"].IsNumber() && v["y"].IsNumber()) {
        out = {v["x"].AsFloat(), v["y"].AsFloat()};
        return true;
    }
    return false;
}
}  // namespace

Vec2 ReadVec2(const JsonValue& v, Vec2 fallback) {
    Vec2 p;
    return ReadPoint(v, p) ? p : fallback;
}

std::vector<Vec2> ReadPoints(const JsonValue& v) {
    std::vector<Vec2> out;
    for (const JsonValue& item : v.Items()) {
        Vec2 p;
        if (ReadPoint(item, p)) out.push_back(p);
    }
    return out;
}

// The current value of out doubles as the fallback, so callers must set their default before
// calling.
void ReadFloat(const JsonValue& settings, std::string_view key, float& out) {
    out = settings[key].AsFloat(out);
}
void ReadBool(const JsonValue& settings, std::string_view key, bool& out) { out = settings[key].AsBool(out); }
void ReadVec2(const JsonValue& settings, std::string_view key, Vec2& out) {
    out = ReadVec2(settings[key], out);
}

}  // namespace engine::physics_json
