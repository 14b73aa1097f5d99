// CapsuleCollider2D: a stadium of `size` about `offset`. Vertical: width size.x is the diameter and
// the ends are round along y; horizontal: the other way round. A capsule no longer than it is wide
// is a circle. Built as a rectangle and two circles.
// JSON: {"type":"CapsuleCollider2D", "size":[0.5,1], "direction":"Vertical"|"Horizontal", "offset":[0,0]}
#pragma once
#include "base/EnumNames.h"
#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };
inline constexpr auto kCapsuleDirection2DNames = MakeEnumNames<CapsuleDirection2D>("Vertical", "Horizontal");

class CapsuleCollider2D : public ComponentT<CapsuleCollider2D, Collider2D> {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider2D";
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;

protected:
    void BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) override;
    bool ShapeSettingsChanged() const override { return *builtSize != size || *builtDirection != direction; }
    void RememberShapeSettings() override {
        builtSize = size;
        builtDirection = direction;
    }

private:
    NotCopied<Vec2> builtSize;
    NotCopied<CapsuleDirection2D> builtDirection;
};

}  // namespace engine
