// Mesh2D: draws its object as a mesh of its collider's outline with a material, built when it starts.
// JSON: {"type":"Mesh2D", "material":{"texture":"Sprites/Planks/plank_square","color":[1,1,1,1]},
//        "sortingLayerName":"Plank", "sortingLayerID":2, "sortingOrder":0}
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "slicing/MaterialSetting.h"

class Mesh2D : public engine::ComponentT<Mesh2D> {
public:
    static constexpr std::string_view kTypeName = "Mesh2D";

    MaterialSetting material;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 1;
    int sortingOrder = 0;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
};
