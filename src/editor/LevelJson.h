// LevelJson: the level and plank templates as ordered JSON trees, read and written in the one
// form the shipped files have (one-space indent, members in file order, integers kept apart
// from decimals, shortest decimals), so loading a file and saving it unchanged gives it back
// byte for byte and a diff after an edit shows only what changed.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace editor {

using Json = nlohmann::ordered_json;

// nullopt (error filled) on malformed text.
std::optional<Json> ParseLevelJson(std::string_view text, std::string* error = nullptr);
// The file text, ending in one newline.
std::string WriteLevelJson(const Json& json);
// One decimal as the files write it: 36.0, -98.5, 0.0001, 1e-05, 1e+16.
std::string WriteDecimal(double v);

}  // namespace editor
