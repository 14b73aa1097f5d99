// JsonValue: a small JSON tree used for scenes, templates, input scripts and tool requests.
// Parsing lives in one source file so the heavy JSON library is compiled once.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<JsonValue>;
    // Objects keep their members in file order; lookups are linear (objects here are small).
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    JsonValue() = default;
    // Destruction walks the tree with its own stack: a deeply nested value must not overflow
    // the call stack. Copies recurse, but parsed trees are at most kMaxDepth deep.
    ~JsonValue();
    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(const JsonValue&) = default;
    JsonValue& operator=(JsonValue&&) noexcept = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : kind(Kind::Bool), boolean(b) {}
    JsonValue(int v) : kind(Kind::Number), number(v) {}
    JsonValue(int64_t v) : kind(Kind::Number), number(static_cast<double>(v)) {}
    JsonValue(double v) : kind(Kind::Number), number(v) {}
    JsonValue(float v) : kind(Kind::Number), number(v) {}
    JsonValue(const char* s) : kind(Kind::String), string(s) {}
    JsonValue(std::string s) : kind(Kind::String), string(std::move(s)) {}
    static JsonValue MakeArray() {
        JsonValue v;
        v.kind = Kind::Array;
        return v;
    }
    static JsonValue MakeObject() {
        JsonValue v;
        v.kind = Kind::Object;
        return v;
    }

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }

    // Typed reads with a fallback for a missing member or a value of another kind.
    bool AsBool(bool fallback = false) const { return kind == Kind::Bool ? boolean : fallback; }
    double AsNumber(double fallback = 0) const { return kind == Kind::Number ? number : fallback; }
    float AsFloat(float fallback = 0) const { return static_cast<float>(AsNumber(fallback)); }
    int AsInt(int fallback = 0) const;
    const std::string& AsString() const;  // empty string when not a string
    std::string AsString(const std::string& fallback) const {
        return kind == Kind::String ? string : fallback;
    }

    // Member access: a missing key answers a shared null value.
    const JsonValue& operator[](std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const JsonValue* Find(std::string_view key) const;
    JsonValue& Set(std::string key, JsonValue value);  // replaces or appends
    const Object& Members() const { return object; }

    // Array access: out of range answers a shared null value.
    const JsonValue& operator[](size_t i) const;
    size_t Size() const {
        return kind == Kind::Array ? array.size() : kind == Kind::Object ? object.size() : 0;
    }
    const Array& Items() const { return array; }
    JsonValue& Push(JsonValue value);

    std::string Dump() const;  // compact, one line

private:
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    Array array;
    Object object;
};

struct JsonError {
    std::string message;  // "line L, column C: what broke"
};

// Deepest nesting of arrays and objects that parsing accepts.
constexpr int kMaxJsonDepth = 256;

// Parses text; on failure answers nullopt and fills error with the line and column of the fault.
std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error = nullptr);
