// MaterialSetting: a render material named in data, built when first needed through the scene's textures.
// JSON: {"texture": "Sprites/Planks/plank_square", "color": [1, 1, 1, 1], "shader": "Sprites/Default",
//        "textureScale": [1, 1], "textureOffset": [0, 0]}
// (every member optional; a missing texture draws white). Scale and offset map mesh UVs into the picture,
// which has no wrapping: fit a mesh's UV range into [0, 1] with them.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/LoadContext.h"

namespace engine {
class Scene;
}

class MaterialSetting {
public:
    MaterialSetting() = default;
    // A material given in code; Get answers it as it is.
    explicit MaterialSetting(std::shared_ptr<engine::Material> m) : material(std::move(m)) {}

    void Load(const JsonValue& json, engine::LoadContext& context, const std::string& where);
    bool IsSet() const { return material || given; }
    // The material (built on the first call and kept); nullptr when none is set.
    std::shared_ptr<engine::Material> Get(engine::Scene* scene);
    void Set(std::shared_ptr<engine::Material> m) { material = std::move(m); }

private:
    bool given = false;
    std::string texturePath;
    std::string shader = "Sprites/Default";
    engine::Color color = engine::Color::White();
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    std::shared_ptr<engine::Material> material;
};
