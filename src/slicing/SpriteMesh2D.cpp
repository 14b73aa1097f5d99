// SpriteMesh2D: sprite capture and mesh building.
#include "slicing/SpriteMesh2D.h"

#include <algorithm>

#include "base/JsonValue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/PolygonGenerator2D.h"

using namespace engine;

// Moves an object from sprite drawing to mesh drawing over successive updates. Update first lets
// TakeSprite copy the picture settings and destroy the sprite renderer; a later Update finds no
// renderer and, given a texture, calls Build. The added flag then ends the work. It is not copied
// with the component, so a piece that has the settings but no sprite renderer goes straight to
// Build with its own collider.
void SpriteMesh2D::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Picture("texture"), Field::Color("color"), Field::Array("scale")});
    texturePath = s["texture"].AsString(texturePath);
    if (s.Has("color")) color = Color::FromJson(s["color"], color);
    if (s["scale"].IsArray()) scale = {s["scale"][0].AsFloat(scale.x), s["scale"][1].AsFloat(scale.y)};
}

void SpriteMesh2D::Start() {
    if (!texture && !texturePath.empty()) texture = LoadTexture(GetScene(), texturePath);
}

Vec2 SpriteMesh2D::MapUv(Vec2 meshUv) const {
    // The triangulator maps the local origin to the picture's centre; move it to the pivot.
    float u = std::clamp(meshUv.x + pivot.x - 0.5f, 0.0f, 1.0f);
    float v = std::clamp(meshUv.y + pivot.y - 0.5f, 0.0f, 1.0f);
    // Maps the 0..1 position into the sprite's rectangle: with uvMin.x 0.25 and uvMax.x 0.75, u =
    // 1 gives 0.75. Because of the clamp above, no point reaches past the rectangle into the rest
    // of the texture.
    return {uvMin.x + u * (uvMax.x - uvMin.x), uvMin.y + v * (uvMax.y - uvMin.y)};
}

bool SpriteMesh2D::TakeSprite() {
    auto* sr = GetGameObject()->GetComponent<SpriteRenderer>();
    if (!sr) return false;
    // A renderer without a sprite still gives its colour and sorting; texture, scale and rectangle
    // keep their earlier values.
    if (const auto& sprite = sr->GetSprite()) {
        texture = sprite->GetTexture();
        scale = sprite->GetWorldSize();
        uvMin = sprite->GetUvMin();
        uvMax = sprite->GetUvMax();
        pivot = sprite->GetPivot();
    }
    color = sr->color;
    sortingLayerID = sr->GetSortingLayerID();
    sortingLayerName = sr->GetSortingLayerName();
    sortingOrder = sr->GetSortingOrder();
    if (Scene* scene = GetScene()) scene->Destroy(sr);
    return true;
}

void SpriteMesh2D::Build() {
    // Set before the collider check, so an object without a collider is tried once and not on
    // every update.
    added = true;
    if (ColliderPolygons::GetColliderType(*GetGameObject()) == ColliderPolygons::ColliderType::None) return;
    auto mesh = PolygonGenerator2D::GenerateMeshFromCollider(*GetGameObject(), {scale.x, scale.y});
    // This is the mesh the MeshFilter was given, so its UVs are rewritten in place, from centred
    // coordinates to the sprite's rectangle.
    if (mesh)
        for (Vec2& uv : mesh->uv) uv = MapUv(uv);
    auto* renderer = GetGameObject()->GetComponent<MeshRenderer>();
    // Each object gets its own material, so its texture and colour can differ from those of other
    // pieces.
    auto material = std::make_shared<Material>("Sprites/Default");
    material->mainTexture = texture;
    material->color = color;
    renderer->SetMaterial(std::move(material));
    renderer->SetSortingLayerID(sortingLayerID);
    renderer->SetSortingOrder(sortingOrder);
}

void SpriteMesh2D::Update() {
    if (added) return;
    if (TakeSprite()) return;  // the mesh comes next frame, once the sprite renderer is gone
    // Without a texture, added stays false and the next update looks again.
    if (texture) Build();
}
