// MaterialSetting: reading and building a data-named material.
#include "slicing/MaterialSetting.h"

#include "base/JsonValue.h"
#include "engine/render/TextureCache.h"

void MaterialSetting::Load(const JsonValue& json) {
    if (!json.IsObject()) return;
    given = true;
    material.reset();
    texturePath = json["texture"].AsString(texturePath);
    shader = json["shader"].AsString(shader);
    if (json.Has("color")) color = engine::Color::FromJson(json["color"], color);
}

std::shared_ptr<engine::Material> MaterialSetting::Get(engine::Scene* scene) {
    if (material || !given) return material;
    material = std::make_shared<engine::Material>(shader);
    material->color = color;
    if (!texturePath.empty()) material->mainTexture = engine::LoadTexture(scene, texturePath);
    return material;
}
