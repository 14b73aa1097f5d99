// JointRenderer2D: draws its object's anchored joint as a line from the object to the connected body.
// JSON: {"type":"JointRenderer2D", "color":[1,1,1,1], "lineWidth":1, "smooth":true}
#pragma once
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class AnchoredJoint2D;
}

class JointRenderer2D : public engine::ComponentT<JointRenderer2D> {
public:
    static constexpr std::string_view kTypeName = "JointRenderer2D";

    engine::Color color = engine::Color::White();
    float lineWidth = 1;
    bool smooth = true;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    void OnRender(engine::Renderer& renderer) override;

private:
    float lineOffset = -0.001f;
    engine::NotCopied<engine::Weak<engine::AnchoredJoint2D>> joint;
};
