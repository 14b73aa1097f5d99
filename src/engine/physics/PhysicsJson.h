// Small readers for the physics components' template settings.
#pragma once
#include <string_view>
#include <vector>

#include "base/JsonValue.h"
#include "base/Vec2.h"

namespace engine::physics_json {

// [x, y] or {"x": .., "y": ..}; anything else keeps fallback.
Vec2 ReadVec2(const JsonValue& v, Vec2 fallback);
// [[x, y], ...]; entries that are not points are skipped.
std::vector<Vec2> ReadPoints(const JsonValue& v);
void ReadFloat(const JsonValue& settings, std::string_view key, float& out);
void ReadBool(const JsonValue& settings, std::string_view key, bool& out);
void ReadVec2(const JsonValue& settings, std::string_view key, Vec2& out);

}  // namespace engine::physics_json
