// Rope2D: when it starts, builds a chain of small hinged nodes 0.5 apart on the line from anchorBody
// towards connectedBody: anchor body <- node 1 <- node 2 <- ... <- last node -> connected body.
// JSON: {"type":"Rope2D", "anchorBody":"name or path", "connectedBody":"name or path", "color":[r,g,b,a]}
#pragma once
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class Rope2D : public engine::ComponentT<Rope2D> {
public:
    static constexpr std::string_view kTypeName = "Rope2D";

    engine::Weak<engine::GameObject> anchorBody;
    engine::Weak<engine::GameObject> connectedBody;
    engine::Color color = engine::Color::White();

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    const std::vector<engine::GameObject*>& GetNodes() const { return nodes; }

private:
    std::string anchorPath, connectedPath;
    engine::NotCopied<std::vector<engine::GameObject*>> nodes;
};
