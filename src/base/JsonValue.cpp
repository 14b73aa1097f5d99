// JsonValue: tree accessors, and parsing/printing through nlohmann's SAX interface.
#include "base/JsonValue.h"

#include <cmath>
#include <new>
#include <nlohmann/json.hpp>

namespace {
// One function-local static serves every miss, so the returned reference stays valid and chained
// lookups on absent members work without null checks.
const JsonValue& NullValue() {
    static const JsonValue v;
    return v;
}

// Builds a JsonValue tree straight from SAX events (no intermediate nlohmann tree).
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonValue root;
    std::string error;
    size_t errorPos = 0;
    bool tooDeep = false;

    bool null() override { return Add(JsonValue()); }
    bool boolean(bool v) override { return Add(JsonValue(v)); }
    bool number_integer(number_integer_t v) override { return Add(JsonValue(static_cast<int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return Add(JsonValue(static_cast<double>(v))); }
    bool number_float(number_float_t v, const string_t&) override { return Add(JsonValue(v)); }
    bool string(string_t& v) override { return Add(JsonValue(v)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(JsonValue::MakeObject()); }
    bool key(string_t& k) override {
        pendingKey = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::MakeArray()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // The parser stops once this returns false. ParseJson turns the saved position into its
        // own line and column, which is why the library's location prefix is cut off below.
        errorPos = position;
        error = ex.what();
        // Drop nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix noise.
        auto colon = error.find(": ", error.find("parse error"));
        // A message without "parse error" in it has no such prefix: the inner find gives npos, the
        // outer one then finds nothing, and the text stays whole.
        if (colon != std::string::npos) error = error.substr(colon + 2);
        return false;
    }

private:
    // The open containers, outermost first, each pointing into its parent's storage. The pointers
    // stay valid because only the innermost container grows: a parent's vector cannot reallocate
    // until the child has been closed and popped.
    std::vector<JsonValue*> stack;
    // One key is enough for all levels: Place uses it for the value that follows before a nested
    // object can overwrite it.
    std::string pendingKey;
    bool started = false;

    JsonValue* Place(JsonValue v) {
        if (stack.empty()) {
            root = std::move(v);
            started = true;
            return &root;
        }
        JsonValue* top = stack.back();
        if (top->IsArray()) return &top->Push(std::move(v));
        // A repeated key replaces the earlier value but keeps its position: {"a":1,"b":2,"a":3}
        // ends up as a=3, b=2.
        return &top->Set(pendingKey, std::move(v));
    }
    bool Add(JsonValue v) {
        Place(std::move(v));
        return true;
    }
    bool Open(JsonValue v) {
        // Checked before the push, so 256 open containers are accepted and the 257th is refused.
        // Returning false ends the parse without a parse_error event, so tooDeep is the only trace
        // of the reason.
        if (stack.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            tooDeep = true;
            return false;
        }
        stack.push_back(Place(std::move(v)));
        return true;
    }
    bool Close() {
        stack.pop_back();
        return true;
    }
};

void DumpTo(const JsonValue& v, std::string& out);

void DumpString(const std::string& s, std::string& out) {
    // Non-ASCII text stays as UTF-8. The replace handler puts U+FFFD in place of invalid bytes,
    // where the default handler would throw.
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DumpTo(const JsonValue& v, std::string& out) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null:
            out += "null";
            break;
        case JsonValue::Kind::Bool:
            out += v.AsBool() ? "true" : "false";
            break;
        case JsonValue::Kind::Number: {
            double d = v.AsNumber();
            // JSON has no notation for NaN or infinity.
            if (!std::isfinite(d)) {
                out += "null";
            } else if (d == std::floor(d) && std::fabs(d) < 1e15) {
                // Whole numbers print without a fraction or exponent, so 3.0 gives "3". Below 1e15
                // the cast to int64_t is exact; larger and fractional values take the library's
                // formatting.
                out += std::to_string(static_cast<int64_t>(d));
            } else {
                out += nlohmann::json(d).dump();
            }
            break;
        }
        case JsonValue::Kind::String:
            DumpString(v.AsString(), out);
            break;
        case JsonValue::Kind::Array: {
            out += '[';
            bool first = true;
            for (const auto& item : v.Items()) {
                if (!first) out += ',';
                first = false;
                DumpTo(item, out);
            }
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: {
            out += '{';
            bool first = true;
            for (const auto& [k, item] : v.Members()) {
                if (!first) out += ',';
                first = false;
                DumpString(k, out);
                out += ':';
                DumpTo(item, out);
            }
            out += '}';
            break;
        }
    }
}
}  // namespace

JsonValue::~JsonValue() {
    // Ends the walk below too: scalars and nodes whose children were taken return here without
    // allocating.
    if (array.empty() && object.empty()) return;
    std::vector<JsonValue> pending;
    // Moves the direct children into the flat list, so a deep chain is undone one node per loop
    // pass rather than one call per level. For [[1],2] the list holds [1] and 2, then 2 is
    // dropped, then [1] gives up its 1.
    auto takeChildren = [&pending](JsonValue& v) {
        for (auto& item : v.array) pending.push_back(std::move(item));
        for (auto& member : v.object) pending.push_back(std::move(member.second));
        v.array.clear();
        v.object.clear();
    };
    // A destructor must not let an exception out, and growing the list can throw.
    try {
        takeChildren(*this);
        while (!pending.empty()) {
            JsonValue v = std::move(pending.back());
            pending.pop_back();
            takeChildren(v);  // v then dies childless
        }
    } catch (const std::bad_alloc&) {
        // No memory for the walk: what is left goes the recursive way (parsed trees are shallow).
    }
}

int JsonValue::AsInt(int fallback) const {
    if (kind != Kind::Number || !std::isfinite(number)) return fallback;
    // Out-of-range values clamp, since converting them to int is undefined: 1e12 gives 2147483647.
    // In-range ones truncate toward zero, so -3.9 gives -3.
    if (number >= 2147483647.0) return 2147483647;
    if (number <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(number);
}

const std::string& JsonValue::AsString() const {
    static const std::string empty;
    return kind == Kind::String ? string : empty;
}

// The pointer leads into this object's member vector, so appending a member can invalidate it. Set
// keeps keys unique, so the first match is the only one.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& [k, v] : object)
        if (k == key) return &v;
    return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    const JsonValue* v = Find(key);
    return v ? *v : NullValue();
}

// A value of another kind is first turned into an empty object and loses its content. The returned
// reference holds until a later append moves the members.
JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    if (kind != Kind::Object) {
        *this = MakeObject();
    }
    for (auto& [k, v] : object) {
        if (k == key) {
            v = std::move(value);
            return v;
        }
    }
    object.emplace_back(std::move(key), std::move(value));
    return object.back().second;
}

const JsonValue& JsonValue::operator[](size_t i) const {
    // Objects answer null here as well, even though Size counts their members.
    if (kind != Kind::Array || i >= array.size()) return NullValue();
    return array[i];
}

JsonValue& JsonValue::Push(JsonValue value) {
    // As in Set, a value of another kind is discarded and becomes an empty container first.
    if (kind != Kind::Array) *this = MakeArray();
    array.push_back(std::move(value));
    return array.back();
}

std::string JsonValue::Dump() const {
    std::string out;
    DumpTo(*this, out);
    return out;
}

std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error) {
    TreeBuilder builder;
    // The last two flags are strict, which rejects anything but whitespace and comments after the
    // value, and ignore_comments, which lets comments through.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, true, true);
    if (ok) return std::move(builder.root);
    // Handled first because no position was recorded for this failure.
    if (builder.tooDeep) {
        if (error) error->message = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    if (error) {
        // An error at the end of the input can be reported past the last byte; the clamp keeps the
        // loop inside text.
        size_t pos = std::min(builder.errorPos, text.size());
        int line = 1, col = 1;
        for (size_t i = 0; i + 1 < pos; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        error->message = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
                         (builder.error.empty() ? "invalid JSON" : builder.error);
    }
    return std::nullopt;
}
