// MeshRenderer: settings, material from data, drawing of the filter's mesh.
#include "engine/render/MeshRenderer.h"

#include "base/JsonValue.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Sets up and submits one mesh per object. Load builds a material from data and remembers the
// texture path, Awake loads that picture, and OnRender hands the filter's mesh, transform and
// material to the Renderer. Both layer setters resolve the ID first and take the name from it, so
// the stored pair agrees even when the input was not used as given.
void MeshRenderer::SetSortingLayerName(const std::string& n) {
    sortingLayerID = SortingLayers::IndexOf(n);
    sortingLayerName = SortingLayers::NameOf(sortingLayerID);
}

void MeshRenderer::SetSortingLayerID(int id) {
    sortingLayerID = SortingLayers::Clamp(id);
    sortingLayerName = SortingLayers::NameOf(sortingLayerID);
}

// The depth of 0 is a placeholder: Renderer::DrawMesh overwrites it with the transform's z.
DrawKey MeshRenderer::GetDrawKey() const { return {sortingLayerID, sortingOrder, 0}; }

void MeshRenderer::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Picture("texture"), Field::Color("color"), Field::String("shader")});
    context.Fields(s, SortingLayers::kFields);
    // Any one of these keys replaces the whole material; with none, the current material and path
    // stay.
    if (s.Has("texture") || s.Has("color") || s.Has("shader")) {
        auto m = std::make_shared<Material>(s["shader"].AsString("Sprites/Default"));
        m->color = Color::FromJson(s["color"], Color::White());
        material = std::move(m);
        texturePath = s["texture"].AsString(std::string());
    }
    if (s["sortingLayerName"].IsString()) SetSortingLayerName(s["sortingLayerName"].AsString());
    // Read after the name, so the ID wins when both are given.
    if (s["sortingLayerID"].IsNumber()) SetSortingLayerID(s["sortingLayerID"].AsInt());
    sortingOrder = s["sortingOrder"].AsInt(sortingOrder);
}

void MeshRenderer::Awake() {
    // A material that already has a picture is left alone, so running this again loads nothing
    // more.
    if (material && !material->mainTexture && !texturePath.empty()) {
        // The material came from data and is shared by copies; give this one its own with the picture.
        auto m = std::make_shared<Material>(*material);
        m->mainTexture = LoadTexture(GetScene(), texturePath);
        material = std::move(m);
    }
}

void MeshRenderer::OnRender(Renderer& r) {
    auto* filter = GetGameObject()->GetComponent<MeshFilter>();
    if (!filter || !filter->GetMesh()) return;
    r.DrawMesh(*filter->GetMesh(), GetTransform().GetLocalToWorld(), material.get(), GetDrawKey());
}

}  // namespace engine
