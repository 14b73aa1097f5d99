// Graphic: shared colour, raycast and hit-test behaviour of UI pictures.
#include "engine/ui/Graphic.h"

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Gives UI pictures their shared colour, loading and hit test; without a RectTransform a picture
// is never hit by default.
RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject() ? GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Color Graphic::GetDrawColor(float groupAlpha) const {
    Color c = color * *stateTint;
    // Only the returned copy fades: alpha 0.8 with a white tint in a 0.5 group draws at 0.4.
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(Vec2 world) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsWorldPoint(world);
}

void Graphic::LoadGraphic(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Color("color"), Field::Bool("raycastTarget")});
    color = Color::FromJson(s["color"], color);
    raycastTarget = s["raycastTarget"].AsBool(raycastTarget);
}

}  // namespace engine
