// BoxCollider2D: a rectangle of `size` centred on `offset`.
// JSON: {"type":"BoxCollider2D", "size":[1,1], "offset":[0,0], "isTrigger":false}
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider2D";
    Vec2 size{1, 1};

    void Load(const JsonValue& settings, engine::LoadContext& context) override;

protected:
    void BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) override;
    bool ShapeSettingsChanged() const override { return *builtSize != size; }
    void RememberShapeSettings() override { builtSize = size; }

private:
    NotCopied<Vec2> builtSize;
};

}  // namespace engine
