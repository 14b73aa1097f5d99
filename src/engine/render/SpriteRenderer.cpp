// SpriteRenderer: settings, sprite loading and drawing.
#include "engine/render/SpriteRenderer.h"

#include "base/JsonValue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Holds a sprite with its tint, flips and sorting place, and submits them for drawing. Load only
// records the settings, Awake turns the recorded path into a sprite, and OnRender passes that on
// with the object's current transform. The layer name and ID are written together by either
// setter, so they keep agreeing.
void SpriteRenderer::SetSpritePath(const std::string& path) {
    spritePath = path;
    sprite = LoadSprite(GetScene(), path);
}

void SpriteRenderer::SetSortingLayerName(const std::string& n) {
    sortingLayerID = SortingLayers::IndexOf(n);
    sortingLayerName = SortingLayers::NameOf(sortingLayerID);
}

void SpriteRenderer::SetSortingLayerID(int id) {
    sortingLayerID = SortingLayers::Clamp(id);
    sortingLayerName = SortingLayers::NameOf(sortingLayerID);
}

const std::shared_ptr<Material>& SpriteRenderer::GetMaterial() {
    if (!*material) material = std::make_shared<Material>();
    return *material;
}

DrawKey SpriteRenderer::GetDrawKey() const { return {sortingLayerID, sortingOrder, 0}; }

bool SpriteRenderer::GetWorldCorners(Vec2 (&out)[4]) const {
    if (!sprite || !GetGameObject()) return false;
    Affine m = GetTransform().GetLocalToWorld();
    Vec2 size = sprite->GetWorldSize();
    // Puts the pivot at the local origin: a 200x100 pixel sprite at 100 pixels per unit with a
    // centred pivot runs from (-1, -0.5) to (1, 0.5). The flips do not enter into the corners.
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    out[0] = m.Apply({x0, y0, 0}).XY();
    out[1] = m.Apply({x0 + size.x, y0, 0}).XY();
    out[2] = m.Apply({x0 + size.x, y0 + size.y, 0}).XY();
    out[3] = m.Apply({x0, y0 + size.y, 0}).XY();
    return true;
}

void SpriteRenderer::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(
        s, {Field::Picture("sprite"), Field::Color("color"), Field::Bool("flipX"), Field::Bool("flipY")});
    context.Fields(s, SortingLayers::kFields);
    if (s["sprite"].IsString()) spritePath = s["sprite"].AsString();
    color = Color::FromJson(s["color"], color);
    flipX = s["flipX"].AsBool(flipX);
    flipY = s["flipY"].AsBool(flipY);
    if (s["sortingLayerName"].IsString()) SetSortingLayerName(s["sortingLayerName"].AsString());
    // Applied after the name, so the ID wins when both are given: "Lead" with ID 5 ends as UI.
    if (s["sortingLayerID"].IsNumber()) SetSortingLayerID(s["sortingLayerID"].AsInt());
    sortingOrder = s["sortingOrder"].AsInt(sortingOrder);
}

void SpriteRenderer::Awake() {
    // A sprite assigned before Awake is kept, and the path is then not loaded.
    if (!sprite && !spritePath.empty()) sprite = LoadSprite(GetScene(), spritePath);
}

void SpriteRenderer::OnRender(Renderer& r) {
    if (!sprite) return;
    // Reads the slot directly, because GetMaterial would create a material for a renderer that has
    // none.
    Color tint = *material ? color * (*material)->GetTint() : color;
    r.DrawSprite(*sprite, GetTransform().GetLocalToWorld(), tint, flipX, flipY, GetDrawKey());
}

}  // namespace engine
