// PrefsStore: typed reads with logged fallbacks.
#include "engine/prefs/PrefsStore.h"

#include "base/Log.h"

namespace engine {

namespace {
void LogWrongKind(std::string_view key, PrefsStore::Kind found, const char* wanted) {
    // Appends piece by piece because key is a string_view. For a string under "level" read as an
    // integer the line is: prefs: "level" holds a string, not an integer; using the default.
    std::string line = "prefs: \"";
    line += key;
    line += "\" holds ";
    line += PrefsStore::KindName(found);
    line += ", not ";
    line += wanted;
    line += "; using the default";
    Log::Error(line);
}
}  // namespace

const char* PrefsStore::KindName(Kind kind) {
    switch (kind) {
        case Kind::Absent:
            return "nothing";
        case Kind::Int:
            return "an integer";
        case Kind::String:
            return "a string";
        case Kind::Other:
            return "a value of another kind";
    }
    return "?";
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    Stored s = Read(key);
    // The kind is tested before std::get, which throws when the variant holds the other type; for
    // Other the value means nothing and must not be read.
    if (s.kind == Kind::Int) return std::get<int32_t>(s.value);
    if (s.kind != Kind::Absent) LogWrongKind(key, s.kind, "an integer");
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Stored s = Read(key);
    // The string is moved out, which is fine as s is a local about to end.
    if (s.kind == Kind::String) return std::get<std::string>(std::move(s.value));
    if (s.kind != Kind::Absent) LogWrongKind(key, s.kind, "a string");
    return std::string(defaultValue);
}

}  // namespace engine
