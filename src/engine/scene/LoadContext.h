// LoadContext: what a component's Load gets besides its settings: the file and place they come
// from, and the faults found in them. A fault never stops a load: the member keeps its default and
// a warning "file: $.place.member: what" is noted, so content errors are never silent.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonValue.h"

namespace engine {

class GameObject;

// One member a component's settings may hold.
struct Field {
    enum Kinds : unsigned { kBool = 1, kNumber = 2, kString = 4, kArray = 8, kObject = 16 };
    // What a string member names; checked by the loader once the whole file is built.
    enum class Ref : unsigned char { None, Picture, Clip, Child, SceneObject };

    std::string_view name;
    unsigned kinds = 0;
    Ref ref = Ref::None;
    std::span<const char* const> names = {};  // an enum's names; a number stands for its index

    static constexpr Field Bool(std::string_view n) { return {n, kBool}; }
    static constexpr Field Number(std::string_view n) { return {n, kNumber}; }
    static constexpr Field String(std::string_view n) { return {n, kString}; }
    static constexpr Field Color(std::string_view n) {
        return {n, kString | kArray};
    }  // "#rrggbb" or [r, g, b(, a)]
    static constexpr Field Vec2(std::string_view n) { return {n, kArray | kObject}; }
    static constexpr Field Array(std::string_view n) { return {n, kArray}; }
    static constexpr Field Object(std::string_view n) { return {n, kObject}; }
    static constexpr Field Enum(std::string_view n, std::span<const char* const> names) {
        return {n, kString | kNumber, Ref::None, names};
    }
    static constexpr Field Name(std::string_view n, std::span<const char* const> names) {
        return {n, kString, Ref::None, names};
    }
    static constexpr Field Picture(std::string_view n) { return {n, kString | kArray, Ref::Picture}; }
    static constexpr Field Clip(std::string_view n) { return {n, kString, Ref::Clip}; }
    static constexpr Field Child(std::string_view n) { return {n, kString, Ref::Child}; }  // below the owner
    static constexpr Field SceneObject(std::string_view n) { return {n, kString, Ref::SceneObject}; }
};

class LoadContext {
public:
    struct Reference {
        Field::Ref ref;
        std::string place;  // "$.objects[0].components[1].sprite"
        std::string path;
        const GameObject* owner = nullptr;  // filled in by the loader
    };

    LoadContext() : place("$") {}
    LoadContext(std::string file, std::string place) : file(std::move(file)), place(std::move(place)) {}

    // Declares members of the component's settings and checks those present. A component's Load
    // (and each base class's) calls it; members nobody declared are found by CheckUnknown.
    void Fields(const JsonValue& settings, std::span<const Field> fields);
    void Fields(const JsonValue& settings, std::initializer_list<Field> fields) {
        Fields(settings, std::span<const Field>(fields.begin(), fields.size()));
    }
    // Checks a nested object completely against its own members; where is relative to the component.
    void Nested(const JsonValue& value, const std::string& where, std::initializer_list<Field> fields);
    // Nested for every item of an array member.
    void Items(const JsonValue& array, const std::string& where, std::initializer_list<Field> fields);
    // Notes members of settings that no Fields call declared (the loader's own keys aside).
    void CheckUnknown(const JsonValue& settings, std::initializer_list<std::string_view> loaderKeys);

    void Warn(const std::string& where, const std::string& what);
    // "file: $.place.where" for messages; where "" is the component itself.
    std::string Where(const std::string& where) const;

    const std::string& GetFile() const { return file; }
    const std::vector<std::string>& Warnings() const { return warnings; }
    std::vector<Reference>& References() { return refs; }

private:
    void Check(const JsonValue& value, const std::string& where, const Field& field);

    std::string file;
    std::string place;
    std::vector<std::string> declared;
    std::vector<std::string> warnings;
    std::vector<Reference> refs;
};

}  // namespace engine
