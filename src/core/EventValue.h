// EventValue: one argument of a published event, a 32-bit integer or a boolean.
#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <variant>

class EventValue {
public:
    constexpr EventValue(int32_t v) : value(v) {}
    constexpr EventValue(bool v) : value(v) {}
    // Anything else (unsigned, size_t, char, pointers) must be converted by the publisher on purpose.
    template <class T>
    EventValue(T) = delete;

    constexpr bool IsInt() const { return std::holds_alternative<int32_t>(value); }
    constexpr bool IsBool() const { return std::holds_alternative<bool>(value); }

    // Reading the other kind is a programmer error (the code table fixes each argument's kind).
    int32_t AsInt() const {
        assert(IsInt() && "event argument is a bool, read as int");
        return IsInt() ? std::get<int32_t>(value) : static_cast<int32_t>(std::get<bool>(value));
    }
    bool AsBool() const {
        assert(IsBool() && "event argument is an int, read as bool");
        return IsBool() ? std::get<bool>(value) : std::get<int32_t>(value) != 0;
    }

    // "12" or "true"/"false", for logs.
    std::string ToString() const;

    friend constexpr bool operator==(const EventValue&, const EventValue&) = default;

private:
    std::variant<int32_t, bool> value;
};
