// SavedValues: reading the saved-progress keys with their damage rules, and the comma-list
// encoding. A damaged value (wrong kind, a list entry that is not a decimal integer, a number out
// of its range) loads as a sound value with one log line; nothing is written back on reading.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace engine {
class Component;
}

class SavedValues {
public:
    // The store of the component's scene (the game installs one as a scene service).
    static engine::PrefsStore& Store(const engine::Component* c);

    // The stored integer; nullopt when absent or of another kind (the latter logged).
    static std::optional<int32_t> ReadInt(engine::PrefsStore& store, std::string_view key);
    static std::optional<std::string> ReadString(engine::PrefsStore& store, std::string_view key);
    // ReadInt clamped into [lo, hi]; an out-of-range value is logged and clamped.
    static std::optional<int32_t> ReadIntInRange(engine::PrefsStore& store, std::string_view key, int32_t lo,
                                                 int32_t hi);

    // Splits at every comma, keeping empty parts. A part that is not a decimal 32-bit integer
    // becomes `fallback`, logged with the key and its position.
    static std::vector<int32_t> ParseList(std::string_view text, std::string_view key, int32_t fallback = 0);
    // Entries joined by "," with nothing else.
    static std::string JoinList(const std::vector<int32_t>& list);
    // True for an optional minus sign followed by decimal digits that fit 32 bits.
    static bool ParseDecimal(std::string_view part, int32_t& out);

    static void LogDamage(std::string_view key, std::string_view what);
};
