// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// A sprite's world size is rect size / pixelsPerUnit; the pivot (0..1 of the rect, y up) sits at
// the object's origin.
#pragma once
#include <memory>
#include <string>

#include "base/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // texture pixels, origin top left
};

class Sprite {
public:
    Sprite() = default;
    Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100, std::string name = {});
    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    PixelRect GetRect() const { return rect; }
    Vec2 GetPivot() const { return pivot; }
    float GetPixelsPerUnit() const { return pixelsPerUnit; }
    const std::string& GetName() const { return name; }
    // Size in world units.
    Vec2 GetWorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates of the rect corners (0..1, v down as in the picture).
    Vec2 GetUvMin() const;
    Vec2 GetUvMax() const;

    std::shared_ptr<Texture> texture;
    PixelRect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;  // the resource path it came from
};

}  // namespace engine
