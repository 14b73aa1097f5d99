// SpriteMesh2D: turns a sprite-drawn object into a mesh-drawn one, so each piece of a cut shows the part
// of the picture under it. First frame: takes the sprite's texture, colour, world size and sorting from
// the SpriteRenderer and removes it; next frame: builds the mesh from the object's collider.
// JSON: {"type":"SpriteMesh2D", "texture":"Sprites/Planks/plank_wood", "color":[1,1,1,1],
// "scale":[5.12,0.64]} (all optional; normally taken from the sprite renderer, and carried over to pieces).
#pragma once
#include <memory>
#include <string>

#include "base/Vec2.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

class SpriteMesh2D : public engine::ComponentT<SpriteMesh2D> {
public:
    static constexpr std::string_view kTypeName = "SpriteMesh2D";

    std::shared_ptr<engine::Texture> texture;
    engine::Color color = engine::Color::White();
    Vec2 scale{1, 1};  // the sprite's size in world units

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    void Update() override;

    bool IsAdded() const { return added; }
    // Picture coordinates (0..1, v up) of a point in the object's space, clamped into the picture.
    Vec2 MapUv(Vec2 meshUv) const;

private:
    // Takes what the sprite renderer shows; false without one.
    bool TakeSprite();
    void Build();

    std::string texturePath;
    // The sprite's rectangle in its texture (v up) and its pivot; with the default sprite the whole
    // picture, centred. Copied to pieces like the public settings.
    Vec2 uvMin{0, 0}, uvMax{1, 1}, pivot{0.5f, 0.5f};
    // Sorting of the sprite renderer, carried to the pieces' mesh renderers.
    std::string sortingLayerName = "Default";
    int sortingLayerID = 1;
    int sortingOrder = 0;
    engine::NotCopied<bool> added{false};
};
