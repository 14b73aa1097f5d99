// MaterialSetting: reading and building a data-named material.
#include "slicing/MaterialSetting.h"

#include "base/JsonValue.h"
#include "engine/render/TextureCache.h"

// Turns JSON settings into a render material in two steps: Load only records the values, and Get
// builds the material from them on first use and keeps it. The texture is therefore not loaded
// until a scene is at hand.
void MaterialSetting::Load(const JsonValue& json, engine::LoadContext& context, const std::string& where) {
    using engine::Field;
    if (!json.IsObject()) return;  // the owner's declaration of the member reports that
    context.Nested(json, where,
                   {Field::Picture("texture"), Field::String("shader"), Field::Color("color"),
                    Field::Vec2("textureScale"), Field::Vec2("textureOffset")});
    given = true;
    // Drops a material built or set earlier, since Get would go on answering it instead of the new
    // values.
    material.reset();
    texturePath = json["texture"].AsString(texturePath);
    shader = json["shader"].AsString(shader);
    if (json.Has("color")) color = engine::Color::FromJson(json["color"], color);
    auto vec = [&](const char* key, Vec2& v) {
        // An entry missing from the array keeps that axis as it was.
        if (json[key].IsArray()) v = {json[key][0].AsFloat(v.x), json[key][1].AsFloat(v.y)};
    };
    vec("textureScale", textureScale);
    vec("textureOffset", textureOffset);
}

std::shared_ptr<engine::Material> MaterialSetting::Get(engine::Scene* scene) {
    if (material || !given) return material;
    material = std::make_shared<engine::Material>(shader);
    material->color = color;
    material->mainTextureScale = textureScale;
    material->mainTextureOffset = textureOffset;
    if (!texturePath.empty()) material->mainTexture = engine::LoadTexture(scene, texturePath);
    return material;
}
