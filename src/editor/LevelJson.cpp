// LevelJson: reading keeps member order and the integer/decimal kind; writing follows the
// generator's output byte for byte.
#include "editor/LevelJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace editor {

// Converts between level text and an ordered JSON tree. Parsing turns the library's exception into
// nullopt plus its message, so a malformed file can be reported instead of ending the program.
// Writing is one recursive walk from depth 0 that appends to a single string handed down by
// reference; strings and member names share one escaping routine, and decimals go through
// WriteDecimal. That function takes the shortest scientific form of a number apart into sign,
// digits and exponent, then puts the point back where the file form wants it.
std::optional<Json> ParseLevelJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

namespace {
// The fewest significant digits that read back to v, as "d.ddde+XX". Correct rounding at that length
// gives the same digits as a shortest float-to-text conversion; the browser's C++ library has none
// for doubles.
std::string ShortestScientific(double v) {
    char buf[64];
    // Seventeen significant digits are enough to restore any finite double, so the loop ends on a
    // match. For 0.25 one digit gives 2e-01, which reads back differently; two give 2.5e-01, and
    // it stops there.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}
}  // namespace

std::string WriteDecimal(double v) {
    // Not-a-number and the infinities go first: their printf text has no exponent part, and
    // std::stoi below would throw on it.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Shortest digits that read back to v, then placed as the generator places them: plain
    // notation for decimal exponents -4 to 15, otherwise d.ddde+XX.
    std::string sci = ShortestScientific(v);
    std::string sign;
    // With the sign off, the first digit is at index 0 and the point at index 1. Negative zero
    // keeps its sign and comes out as -0.0.
    if (!sci.empty() && sci[0] == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    const int exp = std::stoi(sci.substr(e + 1));
    if (digits.size() > 1) digits.erase(1, 1);  // drop the point
    if (exp < -4 || exp >= 16) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ebuf[16];
        // The sign is written by hand, so the padding to two digits applies to the exponent's size
        // alone: -5 becomes e-05.
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + ebuf;
    }
    // For 0.025 the digits are 25 and the exponent -2, so one zero goes between the point and the
    // digits.
    if (exp < 0) return sign + "0." + std::string(size_t(-exp - 1), '0') + digits;
    const size_t intLen = size_t(exp) + 1;
    // 1200 has digits 12 and exponent 3, so it is filled to four places and becomes 1200.0. The
    // trailing .0 makes it read back as a decimal, not an integer.
    if (digits.size() <= intLen) return sign + digits + std::string(intLen - digits.size(), '0') + ".0";
    // For 98.5 the digits are 985 and the exponent 1, so the point goes after two digits.
    return sign + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

namespace {

void WriteString(const std::string& s, std::string& out) {
    out += '"';
    // The bytes are taken as unsigned: where char is signed, UTF-8 bytes would be negative and
    // fall into the control character branch below.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);  // UTF-8 passes as it is
                }
        }
    }
    out += '"';
}

void Write(const Json& j, int depth, std::string& out) {
    // Children are indented one space deeper than their container; the closing bracket goes back
    // to depth itself.
    const std::string inner(size_t(depth + 1), ' ');
    switch (j.type()) {
        case Json::value_t::null:
            out += "null";
            break;
        case Json::value_t::boolean:
            out += j.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(j.get<int64_t>());
            break;
        case Json::value_t::number_unsigned:
            out += std::to_string(j.get<uint64_t>());
            break;
        case Json::value_t::number_float:
            out += WriteDecimal(j.get<double>());
            break;
        case Json::value_t::string:
            WriteString(j.get_ref<const std::string&>(), out);
            break;
        case Json::value_t::array: {
            if (j.empty()) {
                out += "[]";
                break;
            }
            out += "[";
            bool first = true;
            for (const Json& item : j) {
                out += first ? "\n" : ",\n";
                first = false;
                out += inner;
                Write(item, depth + 1, out);
            }
            out += "\n" + std::string(size_t(depth), ' ') + "]";
            break;
        }
        case Json::value_t::object: {
            if (j.empty()) {
                out += "{}";
                break;
            }
            out += "{";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                out += first ? "\n" : ",\n";
                first = false;
                out += inner;
                WriteString(it.key(), out);
                out += ": ";
                Write(it.value(), depth + 1, out);
            }
            out += "\n" + std::string(size_t(depth), ' ') + "}";
            break;
        }
        default:
            out += "null";
            break;
    }
}

}  // namespace

std::string WriteLevelJson(const Json& json) {
    std::string out;
    Write(json, 0, out);
    out += "\n";
    return out;
}

}  // namespace editor
