// Graphic: base of UI pictures (Image, Text). Drawn by their Canvas in hierarchy order, never on
// their own; raycastTarget says whether it catches the pointer (false lets clicks pass through).
#pragma once
#include "engine/render/Color.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Renderer;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    const Color& GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* GetRectTransform() const;
    // The colour drawn: color times the widget-state tint (pressed look, toggle mark) and the
    // alpha of enclosing canvas groups.
    Color GetDrawColor(float groupAlpha = 1) const;
    // Widget-state multipliers, set by buttons and toggles; run-time only.
    void SetStateTint(Color c) { stateTint = c; }
    Color GetStateTint() const { return stateTint; }

    // Draws itself under the given sort key; the canvas walks the hierarchy and calls this.
    virtual void DrawUi(Renderer& renderer, DrawKey key, float groupAlpha) = 0;
    // Pointer hit test in world space (the rect by default).
    virtual bool HitTest(Vec2 world) const;

    void LoadGraphic(const JsonValue& settings, LoadContext& context);

private:
    NotCopied<Color> stateTint{Color::White()};
};

}  // namespace engine
