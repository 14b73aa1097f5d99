// MeshRenderer: draws its object's MeshFilter mesh with a material, sorted like sprites.
// JSON: {"type":"MeshRenderer","texture":"Sprites/Planks/plank1","color":[1,1,1,1],
//        "shader":"Sprites/Default","sortingLayerName":"Plank","sortingOrder":0}
// (texture/color/shader build the material in Awake when given).
#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    // Copies share the material (as a shared material would); give a copy a new one to differ.
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

    const std::string& GetSortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(const std::string& name);
    int GetSortingLayerID() const { return sortingLayerID; }
    void SetSortingLayerID(int id);
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    DrawKey GetDrawKey() const;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnRender(Renderer& renderer) override;

private:
    std::shared_ptr<Material> material;
    std::string texturePath;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 1;
    int sortingOrder = 0;
};

}  // namespace engine
