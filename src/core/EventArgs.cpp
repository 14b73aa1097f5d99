// EventArgs readers and text form.
#include "core/EventArgs.h"

#include <cassert>

// Gives checked access to arguments by position and turns them into text. Args must be present
// before At is called; where asserts are compiled out, a bad index throws std::out_of_range.
const EventValue& EventArgs::At(std::size_t i) const {
    assert(args && i < args->size() && "event argument index out of range");
    return args->at(i);
}

std::string EventArgs::ArgsToString() const { return FormatArgs(args); }

std::string EventArgs::FormatArgs(const std::optional<std::vector<EventValue>>& args) {
    // Absent args print as "none", a present but empty list as "[]".
    if (!args) return "none";
    std::string out = "[";
    for (std::size_t i = 0; i < args->size(); ++i) {
        if (i) out += ", ";
        out += (*args)[i].ToString();
    }
    out += "]";
    return out;
}
