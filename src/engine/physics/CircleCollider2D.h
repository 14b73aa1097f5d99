// CircleCollider2D: a circle of `radius` about `offset`; under non-uniform scale the larger axis
// scale sets the radius.
// JSON: {"type":"CircleCollider2D", "radius":0.5, "offset":[0,0], "isTrigger":false}
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
public:
    static constexpr std::string_view kTypeName = "CircleCollider2D";
    float radius = 0.5f;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;

protected:
    void BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) override;
    bool ShapeSettingsChanged() const override { return builtRadius != radius; }
    void RememberShapeSettings() override { builtRadius = radius; }

private:
    NotCopied<float> builtRadius{-1};
};

}  // namespace engine
