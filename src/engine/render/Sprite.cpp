// Sprite: construction and texture coordinates of its rect.
#include "engine/render/Sprite.h"

namespace engine {

// Builds sprites and converts their pixel rects, measured from the top left, to texture
// coordinates with v flipped, so the rect's bottom edge gives the smaller v. A scale that is not
// above zero becomes 100 here, which keeps GetWorldSize from dividing by it.
Sprite::Sprite(std::shared_ptr<Texture> t, PixelRect r, Vec2 p, float ppu, std::string n)
    : texture(std::move(t)), rect(r), pivot(p), pixelsPerUnit(ppu > 0 ? ppu : 100), name(std::move(n)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> t, float ppu) {
    if (!t) return nullptr;
    PixelRect r{0, 0, static_cast<float>(t->GetWidth()), static_cast<float>(t->GetHeight())};
    std::string n = t->GetName();
    return std::make_shared<Sprite>(std::move(t), r, Vec2{0.5f, 0.5f}, ppu, std::move(n));
}

Vec2 Sprite::GetUvMin() const {
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) return {0, 0};
    float w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
    // For a 100x100 texture and a rect with y 10 and height 30, v is 1 - 40/100 = 0.6 here and 0.9
    // in GetUvMax.
    return {rect.x / w, 1.0f - (rect.y + rect.height) / h};
}

Vec2 Sprite::GetUvMax() const {
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) return {1, 1};
    float w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
    return {(rect.x + rect.width) / w, 1.0f - rect.y / h};
}

}  // namespace engine
