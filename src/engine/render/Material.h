// Material: the texture, tint and shader name a mesh or immediate drawing uses, plus named
// colour and float properties ("_Emission", "_ZWrite"). Shaders are names only: every material
// draws as alpha-blended, tinted texture; "_Emission", when set, replaces the tint (line
// materials are coloured that way); "_TintColor", when set, multiplies it by twice its value, so
// its mid grey (0.5, 0.5, 0.5, 0.5) leaves the picture as it is (the particle shaders' convention).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Vec2.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = "Sprites/Default";
    std::shared_ptr<Texture> mainTexture;  // nullptr: white
    Color color = Color::White();
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};

    void SetColor(std::string_view name, Color c);
    bool HasColor(std::string_view name) const;
    Color GetColor(std::string_view name) const;  // white when unset
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }

    // The colour vertices are multiplied by.
    Color GetTint() const;
    // uv * scale + offset, as the texture is sampled.
    Vec2 MapUv(Vec2 uv) const {
        return {uv.x * mainTextureScale.x + mainTextureOffset.x,
                uv.y * mainTextureScale.y + mainTextureOffset.y};
    }

private:
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

}  // namespace engine
