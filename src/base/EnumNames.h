// EnumNames: the names of an enum's values in value order from 0, kept beside the enum they name so
// whatever reads them from data and whatever writes them spells them alike.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/JsonValue.h"

template <class E, size_t N>
struct EnumNames {
    std::array<const char*, N> names;

    // Empty for a value without a name.
    constexpr std::string_view Name(E value) const {
        const auto i = static_cast<size_t>(value);
        return i < N ? std::string_view(names[i]) : std::string_view{};
    }
    constexpr std::optional<E> Find(std::string_view name) const {
        for (size_t i = 0; i < N; ++i)
            if (name == names[i]) return static_cast<E>(i);
        return std::nullopt;
    }
    // For readers that check data against the names before reading it.
    constexpr std::span<const char* const> Span() const { return names; }
    // A name or a value's number from data; fallback for anything else.
    E Read(const JsonValue& v, E fallback) const {
        if (v.IsNumber()) {
            const int i = v.AsInt();
            return i >= 0 && static_cast<size_t>(i) < N ? static_cast<E>(i) : fallback;
        }
        if (v.IsString()) return Find(v.AsString()).value_or(fallback);
        return fallback;
    }
};

template <class E, class... Names>
constexpr EnumNames<E, sizeof...(Names)> MakeEnumNames(Names... names) {
    return {{static_cast<const char*>(names)...}};
}
