// MemoryPrefsStore: a map.
#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {

PrefsStore::Stored MemoryPrefsStore::Read(std::string_view key) const {
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    auto it = values.find(key);
    // Empty braces give a Stored of kind Absent.
    if (it == values.end()) return {};
    return {std::holds_alternative<int32_t>(it->second) ? Kind::Int : Kind::String, it->second};
}

bool MemoryPrefsStore::Write(std::string_view key, const Value& value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
    } else {
        // Assigning the variant may also change its kind.
        it->second = value;
    }
    return true;
}

}  // namespace engine
