// Material: named properties and the tint they give.
#include "engine/render/Material.h"

namespace engine {

// Keeps named colours and floats in two maps and works out the drawing tint from them. "_Color" is
// routed to the color field by setter, getter and presence test alike, so it never enters the
// colour map, and GetTint can start from the field.
void Material::SetColor(std::string_view n, Color c) {
    if (n == "_Color") {
        color = c;
        return;
    }
    colors[std::string(n)] = c;
}

bool Material::HasColor(std::string_view n) const { return n == "_Color" || colors.count(n) > 0; }

Color Material::GetColor(std::string_view n) const {
    if (n == "_Color") return color;
    auto it = colors.find(n);
    return it == colors.end() ? Color::White() : it->second;
}

void Material::SetFloat(std::string_view n, float v) { floats[std::string(n)] = v; }

float Material::GetFloat(std::string_view n, float fallback) const {
    auto it = floats.find(n);
    return it == floats.end() ? fallback : it->second;
}

Color Material::GetTint() const {
    // Emission colours the picture; the material colour still carries its alpha.
    Color tint = color;
    if (auto it = colors.find("_Emission"); it != colors.end())
        tint = {it->second.r, it->second.g, it->second.b, it->second.a * color.a};
    // Comes after the emission so that it scales that too. Nothing is clamped: a white tint with
    // (1, 0.5, 0.5, 0.5) gives (2, 1, 1, 1).
    if (auto it = colors.find("_TintColor"); it != colors.end()) tint = tint * (it->second * 2.0f);
    return tint;
}

}  // namespace engine
