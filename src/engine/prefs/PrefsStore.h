// PrefsStore: the key-value preference store the game saves its progress in.
// Values are 32-bit integers or strings; reads never fail, they fall back to the caller's default.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
public:
    // What a key holds. Other: a value this store never writes (a real, a blob, an integer
    // outside 32 bits) - found only in a damaged or foreign file.
    enum class Kind { Absent, Int, String, Other };
    using Value = std::variant<int32_t, std::string>;

    virtual ~PrefsStore() = default;

    bool HasKey(std::string_view key) const { return GetKind(key) != Kind::Absent; }
    Kind GetKind(std::string_view key) const { return Read(key).kind; }

    // The stored integer. An absent key gives defaultValue silently; a key of another kind
    // (text, or anything else) gives defaultValue and writes an error line to the log.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // The stored string, with the same rules: an integer is not turned into text.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Writes the whole value, replacing any earlier one of either kind. When it returns true the
    // value is durable (it survives the process being killed at once). False: the write failed
    // and was logged; the store keeps its previous value.
    bool SetInt(std::string_view key, int32_t value) { return Write(key, Value(value)); }
    bool SetString(std::string_view key, std::string_view value) {
        return Write(key, Value(std::string(value)));
    }

    static const char* KindName(Kind kind);

protected:
    struct Stored {
        Kind kind = Kind::Absent;
        Value value;  // meaningful for Int and String only
    };
    virtual Stored Read(std::string_view key) const = 0;
    virtual bool Write(std::string_view key, const Value& value) = 0;
};

}  // namespace engine
