// Selectable: base of pressable widgets (Button, Toggle). It holds the interactable flag and the
// pressed look: a colour tint of its target graphic, a scale of its object, or a sprite swap of
// its target image (the pressed face; the disabled face, or the disabled tint without one) that
// also moves the widget's children by pressedOffset while pressed, so labels sink with the face.
// JSON members shared by Button and Toggle: "interactable":true,
// "transition":"ColorTint"|"Scale"|"SpriteSwap"|"None", "pressedColor":[0.78,0.78,0.78,1],
// "disabledColor":[0.78,0.78,0.78,0.5], "pressedScale":0.9, "pressedSprite":"Sprites/UI/x",
// "disabledSprite":"Sprites/UI/y", "pressedOffset":[0,-10],
// "targetGraphic":"relative/path" (default: the Graphic on the widget's own object).
#pragma once
#include <memory>
#include <string>

#include "base/Vec2.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vec3.h"

namespace engine {

class Graphic;
class Sprite;

class Selectable : public Component {
public:
    enum class Transition { None, ColorTint, Scale, SpriteSwap };

    Transition transition = Transition::ColorTint;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.9f;
    std::string pressedSpritePath, disabledSpritePath;
    Vec2 pressedOffset;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool on);
    // Interactable and not switched off by an enclosing canvas group.
    bool IsInteractableInHierarchy() const;
    bool IsPressed() const { return *pressed; }
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { *target = g; }

    // Called by the event system.
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick() {}

    void Awake() override;
    void OnDisable() override;
    void LoadSelectable(const JsonValue& settings, LoadContext& context);

protected:
    void ApplyLook();
    void ApplySpriteSwap(bool down, bool disabled);

private:
    bool interactable = true;
    std::string targetPath;
    NotCopied<bool> pressed;
    NotCopied<Graphic*> target;
    NotCopied<bool> scaled;
    NotCopied<Vec3> baseScale;
    // Sprite swap: the faces, loaded at Awake; the face the image had before the swap; what is shown.
    NotCopied<std::shared_ptr<Sprite>> pressedSprite, disabledSprite, normalSprite;
    enum class Face { Normal, Pressed, Disabled };
    NotCopied<Face> face{Face::Normal};
    NotCopied<bool> shifted;
};

}  // namespace engine
