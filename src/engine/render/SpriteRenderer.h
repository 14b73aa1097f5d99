// SpriteRenderer: draws a sprite at its object's transform, tinted and optionally flipped.
// JSON: {"type":"SpriteRenderer","sprite":"Skins/skin1_stand","color":[1,1,1,1],"flipX":false,
//        "flipY":false,"sortingLayerName":"Default","sortingOrder":0}
// The sprite path is loaded in Awake (a missing picture leaves the sprite empty: nothing drawn).
#pragma once
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    static constexpr std::string_view kTypeName = "SpriteRenderer";

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Loads by resource path; an empty or unknown path clears the sprite.
    void SetSpritePath(const std::string& path);

    const std::string& GetSortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(const std::string& name);  // unknown names: Default
    int GetSortingLayerID() const { return sortingLayerID; }
    void SetSortingLayerID(int id);
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    DrawKey GetDrawKey() const;

    // This renderer's own material, made on first use (a copy of the renderer starts without one).
    // Its tint multiplies the colour; the picture stays the sprite's.
    const std::shared_ptr<Material>& GetMaterial();
    bool HasMaterial() const { return *material != nullptr; }

    // World-space corners of the drawn sprite (bottom-left, bottom-right, top-right, top-left).
    bool GetWorldCorners(Vec2 (&out)[4]) const;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnRender(Renderer& renderer) override;

private:
    std::shared_ptr<Sprite> sprite;
    NotCopied<std::shared_ptr<Material>> material;
    std::string spritePath;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 1;
    int sortingOrder = 0;
};

}  // namespace engine
