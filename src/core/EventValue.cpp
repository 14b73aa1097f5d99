// EventValue text form.
#include "core/EventValue.h"

// Writes booleans as words and integers in decimal: -5 becomes "-5".
std::string EventValue::ToString() const {
    if (IsBool()) return std::get<bool>(value) ? "true" : "false";
    return std::to_string(std::get<int32_t>(value));
}
