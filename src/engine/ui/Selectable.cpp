// Selectable: interactable state and the pressed look.
#include "engine/ui/Selectable.h"

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Keeps a widget's pressed and interactable state and shows it on screen. Pointer events, enabling
// and Awake change the state and then call ApplyLook, which derives the look afresh from the
// flags, so repeated calls are harmless. Switching a widget off while it is held first releases it
// through the virtual OnPointerUp, so a subclass override sees the release. Awake must find the
// target graphic before a tint can show.
void Selectable::SetInteractable(bool on) {
    interactable = on;
    if (!on && *pressed) OnPointerUp();
    ApplyLook();
}

bool Selectable::IsInteractableInHierarchy() const {
    if (!interactable) return false;
    // The walk starts at the widget's own object, and one enabled group that is not interactable
    // is enough to block it; disabled groups are ignored.
    for (const GameObject* o = GetGameObject(); o; o = o->GetParent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->GetEnabled() && !g->interactable) return false;
    return true;
}

Graphic* Selectable::GetTargetGraphic() const { return *target; }

void Selectable::OnPointerDown() {
    *pressed = true;
    ApplyLook();
}

void Selectable::OnPointerUp() {
    *pressed = false;
    ApplyLook();
}

void Selectable::Awake() {
    // A graphic set from code beforehand is kept, and the path is not looked up.
    if (!*target) {
        GameObject* o = targetPath.empty() ? GetGameObject() : GetGameObject()->Find(targetPath);
        if (o) *target = o->GetComponent<Graphic>();
    }
    ApplyLook();
}

void Selectable::OnDisable() {
    // Without this release, a widget hidden in mid-press would come back still looking pressed.
    if (*pressed) OnPointerUp();
}

void Selectable::ApplyLook() {
    const bool down = *pressed && IsInteractableInHierarchy();
    if (transition == Transition::ColorTint) {
        if (Graphic* g = *target)
            g->SetStateTint(!IsInteractableInHierarchy() ? disabledColor : down ? pressedColor : normalColor);
    } else if (transition == Transition::Scale && GetGameObject()) {
        Transform& t = GetTransform();
        // The scaled flag lets the scale apply once per press; otherwise a second call would
        // shrink 0.9 to 0.81.
        if (down && !*scaled) {
            *baseScale = t.GetLocalScale();
            t.SetLocalScale(*baseScale * pressedScale);
            *scaled = true;
        } else if (!down && *scaled) {
            // Restoring the saved scale brings back the exact value, even with a pressedScale of
            // 0.
            t.SetLocalScale(*baseScale);
            *scaled = false;
        }
    }
}

void Selectable::LoadSelectable(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kTransitions[] = {"ColorTint", "Scale", "None"};
    context.Fields(
        s, {Field::Bool("interactable"), Field::Name("transition", kTransitions), Field::Color("normalColor"),
            Field::Color("pressedColor"), Field::Color("disabledColor"), Field::Number("pressedScale"),
            Field::Child("targetGraphic")});
    interactable = s["interactable"].AsBool(interactable);
    if (s["transition"].IsString()) {
        const std::string& t = s["transition"].AsString();
        transition = t == "Scale"  ? Transition::Scale
                     : t == "None" ? Transition::None
                                   : Transition::ColorTint;
    }
    normalColor = Color::FromJson(s["normalColor"], normalColor);
    pressedColor = Color::FromJson(s["pressedColor"], pressedColor);
    disabledColor = Color::FromJson(s["disabledColor"], disabledColor);
    pressedScale = s["pressedScale"].AsFloat(pressedScale);
    if (s["targetGraphic"].IsString()) targetPath = s["targetGraphic"].AsString();
}

}  // namespace engine
