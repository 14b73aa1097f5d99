// LoadContext: checks settings members against what a component declares.
#include "engine/scene/LoadContext.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Compares JSON settings with declared fields and collects warnings and references instead of
// stopping. A component first declares its members through Fields, which remembers each name and
// checks the members that are present; nested objects and arrays are checked against field lists
// of their own. Values that name something else are not resolved here but noted with their place
// for a later step. CheckUnknown must run last, since it reports whatever the earlier calls have
// not declared.
unsigned KindBit(JsonValue::Kind k) {
    switch (k) {
        case JsonValue::Kind::Bool:
            return Field::kBool;
        case JsonValue::Kind::Number:
            return Field::kNumber;
        case JsonValue::Kind::String:
            return Field::kString;
        case JsonValue::Kind::Array:
            return Field::kArray;
        case JsonValue::Kind::Object:
            return Field::kObject;
        case JsonValue::Kind::Null:
            break;
    }
    // Null has no bit, so it fits no declared kind and Check reports it as "found null".
    return 0;
}

std::string KindName(unsigned bit) {
    switch (bit) {
        case Field::kBool:
            return "true or false";
        case Field::kNumber:
            return "a number";
        case Field::kString:
            return "a string";
        case Field::kArray:
            return "an array";
        case Field::kObject:
            return "an object";
    }
    return "null";
}

std::string Expected(unsigned kinds) {
    std::string out;
    // Walks the bits 1, 2, 4, 8 and 16; kinds 12, string and array, gives "a string or an array".
    for (unsigned bit = 1; bit <= Field::kObject; bit <<= 1) {
        if (!(kinds & bit)) continue;
        if (!out.empty()) out += " or ";
        out += KindName(bit);
    }
    return out;
}

std::string Join(std::span<const char* const> names) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

const Field* FindField(std::initializer_list<Field> fields, std::string_view name) {
    for (const Field& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}
}  // namespace

std::string LoadContext::Where(const std::string& where) const {
    // With file "a.json", place "$.objects[0]" and where "sprite" this gives "a.json:
    // $.objects[0].sprite".
    return file + ": " + place + (where.empty() ? "" : "." + where);
}

void LoadContext::Warn(const std::string& where, const std::string& what) {
    warnings.push_back(Where(where) + ": " + what);
}

void LoadContext::Check(const JsonValue& value, const std::string& where, const Field& field) {
    const unsigned bit = KindBit(value.GetKind());
    // A wrong kind ends the check, so the code below can rely on the value being of a declared
    // kind.
    if (!(bit & field.kinds)) {
        Warn(where, "expected " + Expected(field.kinds) + ", found " + KindName(bit));
        return;
    }
    if (!field.names.empty()) {
        if (value.IsString()) {
            const std::string& s = value.AsString();
            if (std::none_of(field.names.begin(), field.names.end(), [&](const char* n) { return s == n; }))
                Warn(where, "unknown name '" + s + "' (known: " + Join(field.names) + ")");
        } else if (value.IsNumber()) {
            const double n = value.AsNumber();
            // A number must be a whole index into the names: with three names 0, 1 and 2 pass,
            // while 1.5, -1 and 3 are reported.
            if (n != std::floor(n) || n < 0 || n >= static_cast<double>(field.names.size()))
                Warn(where,
                     "no entry " + value.Dump() + " (0 to " + std::to_string(field.names.size() - 1) + ")");
        }
    }
    if (field.ref == Field::Ref::None) return;
    if (value.IsString()) {
        // An empty string counts as no reference and is passed over without a warning.
        if (!value.AsString().empty()) refs.push_back({field.ref, Where(where), value.AsString()});
        return;
    }
    // What is left is an array, as Field::Picture allows; each string item becomes a reference
    // with its own index in the place.
    for (size_t i = 0; i < value.Size(); ++i) {
        const std::string item = where + "[" + std::to_string(i) + "]";
        if (value[i].IsString())
            refs.push_back({field.ref, Where(item), value[i].AsString()});
        else
            Warn(item, "expected a string, found " + KindName(KindBit(value[i].GetKind())));
    }
}

void LoadContext::Fields(const JsonValue& settings, std::span<const Field> fields) {
    for (const Field& f : fields) {
        // The name is noted even when the member is absent. The list is never cleared, so base and
        // derived declarations add up and one context serves one component.
        declared.emplace_back(f.name);
        if (const JsonValue* v = settings.Find(f.name)) Check(*v, std::string(f.name), f);
    }
}

void LoadContext::Nested(const JsonValue& value, const std::string& where,
                         std::initializer_list<Field> fields) {
    // Null passes without a warning here, also as an item of an array given to Items.
    if (value.IsNull()) return;
    if (!value.IsObject()) {
        Warn(where, "expected an object, found " + KindName(KindBit(value.GetKind())));
        return;
    }
    for (const auto& [key, member] : value.Members()) {
        if (const Field* f = FindField(fields, key))
            Check(member, where + "." + key, *f);
        else
            Warn(where + "." + key, "unknown field");
    }
}

void LoadContext::Items(const JsonValue& array, const std::string& where,
                        std::initializer_list<Field> fields) {
    if (!array.IsArray()) return;  // the member's own kind is checked where it is declared
    for (size_t i = 0; i < array.Size(); ++i) Nested(array[i], where + "[" + std::to_string(i) + "]", fields);
}

void LoadContext::CheckUnknown(const JsonValue& settings,
                               std::initializer_list<std::string_view> loaderKeys) {
    for (const auto& [key, member] : settings.Members()) {
        // Only the top level is compared; the contents of nested objects are left to Nested and
        // Items.
        if (std::find(declared.begin(), declared.end(), key) != declared.end()) continue;
        if (std::find(loaderKeys.begin(), loaderKeys.end(), key) != loaderKeys.end()) continue;
        Warn(key, "unknown field");
    }
}

}  // namespace engine
