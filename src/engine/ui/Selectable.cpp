// Selectable: interactable state and the pressed look.
#include "engine/ui/Selectable.h"

#include "base/JsonValue.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable = on;
    if (!on && *pressed) OnPointerUp();
    ApplyLook();
}

bool Selectable::IsInteractableInHierarchy() const {
    if (!interactable) return false;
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
    if (!*target) {
        GameObject* o = targetPath.empty() ? GetGameObject() : GetGameObject()->Find(targetPath);
        if (o) *target = o->GetComponent<Graphic>();
    }
    if (transition == Transition::SpriteSwap) {
        if (!pressedSpritePath.empty()) *pressedSprite = LoadSprite(GetScene(), pressedSpritePath);
        if (!disabledSpritePath.empty()) *disabledSprite = LoadSprite(GetScene(), disabledSpritePath);
    }
    ApplyLook();
}

void Selectable::OnDisable() {
    if (*pressed) OnPointerUp();
}

void Selectable::ApplyLook() {
    const bool down = *pressed && IsInteractableInHierarchy();
    if (transition == Transition::ColorTint) {
        if (Graphic* g = *target)
            g->SetStateTint(!IsInteractableInHierarchy() ? disabledColor : down ? pressedColor : normalColor);
    } else if (transition == Transition::Scale && GetGameObject()) {
        Transform& t = GetTransform();
        if (down && !*scaled) {
            *baseScale = t.GetLocalScale();
            t.SetLocalScale(*baseScale * pressedScale);
            *scaled = true;
        } else if (!down && *scaled) {
            t.SetLocalScale(*baseScale);
            *scaled = false;
        }
    } else if (transition == Transition::SpriteSwap) {
        ApplySpriteSwap(down, !IsInteractableInHierarchy());
    }
}

void Selectable::ApplySpriteSwap(bool down, bool disabled) {
    auto* img = dynamic_cast<Image*>(*target);
    const Face want = disabled ? Face::Disabled : down ? Face::Pressed : Face::Normal;
    // Until the image has its own face (it wakes after this widget) there is nothing to swap back to.
    if (img && want != *face && (*face != Face::Normal || img->GetSprite())) {
        const std::shared_ptr<Sprite>& shown = *face == Face::Pressed ? *pressedSprite : *disabledSprite;
        if (*face == Face::Normal)
            *normalSprite = img->GetSprite();
        else if (img->GetSprite() != shown)
            *normalSprite = img->GetSprite();  // someone set a new face meanwhile: keep it
        const std::shared_ptr<Sprite>& next = want == Face::Pressed    ? *pressedSprite
                                              : want == Face::Disabled ? *disabledSprite
                                                                       : *normalSprite;
        img->SetSprite(next ? next : *normalSprite);
        *face = want;
    }
    if (Graphic* g = *target) g->SetStateTint(disabled && !*disabledSprite ? disabledColor : normalColor);
    // Children move by the offset and back by the same amount, so a child moved meanwhile keeps it.
    if (GameObject* o = GetGameObject();
        o && down != *shifted && (pressedOffset.x != 0 || pressedOffset.y != 0)) {
        Vec3 d{pressedOffset.x, pressedOffset.y, 0};
        if (!down) d = d * -1.0f;
        for (size_t i = 0; i < o->GetChildCount(); ++i) {
            Transform& t = o->GetChild(i)->transform;
            t.SetLocalPosition(t.GetLocalPosition() + d);
        }
        *shifted = down;
    }
}

void Selectable::LoadSelectable(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kTransitions[] = {"ColorTint", "Scale", "None", "SpriteSwap"};
    context.Fields(
        s, {Field::Bool("interactable"), Field::Name("transition", kTransitions), Field::Color("normalColor"),
            Field::Color("pressedColor"), Field::Color("disabledColor"), Field::Number("pressedScale"),
            Field::Child("targetGraphic"), Field::Picture("pressedSprite"), Field::Picture("disabledSprite"),
            Field::Vec2("pressedOffset")});
    interactable = s["interactable"].AsBool(interactable);
    if (s["transition"].IsString()) {
        const std::string& t = s["transition"].AsString();
        transition = t == "Scale"        ? Transition::Scale
                     : t == "None"       ? Transition::None
                     : t == "SpriteSwap" ? Transition::SpriteSwap
                                         : Transition::ColorTint;
    }
    normalColor = Color::FromJson(s["normalColor"], normalColor);
    pressedColor = Color::FromJson(s["pressedColor"], pressedColor);
    disabledColor = Color::FromJson(s["disabledColor"], disabledColor);
    pressedScale = s["pressedScale"].AsFloat(pressedScale);
    if (s["targetGraphic"].IsString()) targetPath = s["targetGraphic"].AsString();
    pressedSpritePath = s["pressedSprite"].AsString(pressedSpritePath);
    disabledSpritePath = s["disabledSprite"].AsString(disabledSpritePath);
    if (const JsonValue& v = s["pressedOffset"]; v.IsArray() && v.Size() == 2)
        pressedOffset = {v[0].AsFloat(), v[1].AsFloat()};
}

}  // namespace engine
