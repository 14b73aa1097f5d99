// EventArgs: the record every event handler receives, the code and its arguments by position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventValue.h"

class EventArgs {
public:
    explicit EventArgs(std::string_view type) : type(type) {}
    EventArgs(std::string_view type, std::vector<EventValue> args) : type(type), args(std::move(args)) {}

    // Convenience readers by position; the index must exist (asserts).
    std::size_t Count() const { return args ? args->size() : 0; }
    const EventValue& At(std::size_t i) const;
    int32_t Int(std::size_t i) const { return At(i).AsInt(); }
    bool Bool(std::size_t i) const { return At(i).AsBool(); }

    // "[1, true, 3]" or "none" when absent.
    std::string ArgsToString() const;
    static std::string FormatArgs(const std::optional<std::vector<EventValue>>& args);

    std::string type;                             // the published code
    std::optional<std::vector<EventValue>> args;  // absent when the publisher passed none
};
