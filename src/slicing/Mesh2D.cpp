// Mesh2D: mesh from the collider at start.
#include "slicing/Mesh2D.h"

#include "base/JsonValue.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/PolygonGenerator2D.h"

// Gives an object a mesh in the shape of its collider when it starts, drawn with a material and
// sorting values read from JSON. Load has to run before Start for those values to count.
void Mesh2D::Load(const JsonValue& s, engine::LoadContext& context) {
    context.Fields(s, {engine::Field::Object("material")});
    context.Fields(s, engine::SortingLayers::kFields);
    if (s.Has("material")) material.Load(s["material"], context, "material");
    if (s["sortingLayerName"].IsString()) {
        sortingLayerName = s["sortingLayerName"].AsString();
        sortingLayerID = engine::SortingLayers::IndexOf(sortingLayerName);
    }
    // Read after the name, so an explicit number wins over the index looked up from it.
    if (s["sortingLayerID"].IsNumber()) sortingLayerID = s["sortingLayerID"].AsInt();
    sortingOrder = s["sortingOrder"].AsInt(sortingOrder);
}

void Mesh2D::Start() {
    if (ColliderPolygons::GetColliderType(*GetGameObject()) == ColliderPolygons::ColliderType::None) return;
    PolygonGenerator2D::GenerateMeshFromCollider(*GetGameObject(), {1, 1});
    // Sorting values are applied only along with a material. The mesh step above comes first
    // because the renderer is expected on the object here.
    if (auto m = material.Get(GetScene())) {
        auto* renderer = GetGameObject()->GetComponent<engine::MeshRenderer>();
        renderer->SetMaterial(std::move(m));
        renderer->SetSortingLayerName(sortingLayerName);
        renderer->SetSortingLayerID(sortingLayerID);
        renderer->SetSortingOrder(sortingOrder);
    }
}
