// ColliderLineRenderer2D: draws its object's collider outline (captured when it starts) with Max2D.
// JSON: {"type":"ColliderLineRenderer2D", "color":[1,1,1,1], "lineWidth":1, "smooth":true}
#pragma once
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "geometry/Polygon.h"

class ColliderLineRenderer2D : public engine::ComponentT<ColliderLineRenderer2D> {
public:
    static constexpr std::string_view kTypeName = "ColliderLineRenderer2D";

    engine::Color color = engine::Color::White();
    float lineWidth = 1;
    bool smooth = true;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    void OnRender(engine::Renderer& renderer) override;
    const Polygon& GetPolygon() const { return **poly; }

private:
    float lineOffset = -0.001f;
    engine::NotCopied<PolygonRef> poly{Polygon::Make()};
};
