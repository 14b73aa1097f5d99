// Image: a UI picture (sprite, or a plain rect when it has none) tinted by its colour, drawn
// simple or filled. Filled images show fillAmount (0..1) of the picture, cut horizontally,
// vertically or radially from fillOrigin; the texture stays put (the picture is revealed, not squeezed).
// fillOrigin: Horizontal 0 left 1 right; Vertical 0 bottom 1 top; Radial90 corner 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right; Radial180 edge 0 bottom 1 left 2 top 3 right;
// Radial360 start 0 bottom 1 right 2 top 3 left. Radial fills turn clockwise unless fillClockwise is false.
// Sliced images keep the picture's border (left, bottom, right, top, in picture pixels = canvas
// px) unstretched and stretch the middle: panels and buttons drawn at any size.
// JSON: {"type":"Image","sprite":"Sprites/SkinPanel/1_1","color":[1,1,1,1],"raycastTarget":true,
//        "imageType":"Simple"|"Filled"|"Sliced","border":[40,40,40,40],"fillMethod":"Horizontal"|"Vertical"|"Radial90"|"Radial180"|"Radial360",
//        "fillOrigin":0,"fillAmount":0.3,"fillClockwise":true,"preserveAspect":false,"nativeSize":false}
// ("fillMethod" or "fillAmount" alone also make the image Filled.)
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentT<Image, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Image";
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float border[4] = {0, 0, 0, 0};  // sliced: left, bottom, right, top

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Loads by resource path; unknown paths clear the sprite.
    void SetSpritePath(const std::string& path);
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : f > 1 ? 1 : f; }
    // Resizes the rect to the sprite's pixel size.
    void SetNativeSize();

    // The drawn shape in the node's local pixels: positions, texture coordinates and triangles.
    void BuildGeometry(std::vector<Vec2>& positions, std::vector<Vec2>& uvs,
                       std::vector<int>& triangles) const;
    // Area of the drawn shape in local pixels (tests, hit checks).
    float GetDrawnArea() const;

    void DrawUi(Renderer& renderer, DrawKey key, float groupAlpha) override;
    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;

private:
    std::shared_ptr<Sprite> sprite;
    std::string spritePath;
    float fillAmount = 1;
    bool nativeSizeOnLoad = false;
};

}  // namespace engine
