// Small helpers the controller's panel files share: lookups by path that name what is missing,
// and widget changes that tolerate a widget the scene lacks (logged once, at lookup).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ui_widgets {

// Looks up paths under one node; "" is the node itself.
struct Finder {
    engine::GameObject* base;

    engine::GameObject* Node(std::string_view path) const {
        engine::GameObject* o = !base ? nullptr : path.empty() ? base : base->Find(path);
        if (!o && base) Log::Error("界面节点缺失: " + base->GetName() + "/" + std::string(path));
        return o;
    }
    template <class T>
    T* Get(std::string_view path) const {
        engine::GameObject* o = Node(path);
        T* t = o ? o->GetComponent<T>() : nullptr;
        if (o && !t) Log::Error("界面控件类型不符: " + base->GetName() + "/" + std::string(path));
        return t;
    }
};

inline std::vector<engine::GameObject*> Children(engine::GameObject* parent) {
    std::vector<engine::GameObject*> out;
    if (parent)
        for (size_t i = 0; i < parent->GetChildCount(); ++i) out.push_back(parent->GetChild(i));
    return out;
}

inline void Activate(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void Activate(engine::Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}
inline void SetText(engine::Text* t, std::string s) {
    if (t) t->SetText(std::move(s));
}
inline void SetInteractable(engine::Selectable* s, bool on) {
    if (s) s->SetInteractable(on);
}
inline void SetFill(engine::Image* img, float f) {
    if (img) img->SetFillAmount(f);
}
inline void SetAlpha(engine::Image* img, float a) {
    if (img) img->SetColor({1, 1, 1, a});
}

inline engine::Image* ImageOf(engine::Component* c) {
    return c ? c->GetGameObject()->GetComponent<engine::Image>() : nullptr;
}
inline engine::Toggle* ToggleOf(engine::GameObject* o) {
    return o ? o->GetComponentInChildren<engine::Toggle>(true) : nullptr;
}
// Switches on the toggles of the first onCount children of parent, the rest off.
inline void SetToggles(engine::GameObject* parent, int onCount) {
    int i = 0;
    for (engine::GameObject* child : Children(parent))
        if (engine::Toggle* t = ToggleOf(child)) t->SetIsOn(i++ < onCount);
}

// Fades an image's alpha to `to`; the tween ends with the image.
inline engine::TweenHandle FadeAlpha(engine::TweenSystem& tw, engine::Image* img, float to, float duration) {
    return tw.Float([img] { return img->GetAlpha(); }, [img](float a) { img->SetAlpha(a); }, to, duration)
        .SetTarget(img);
}

}  // namespace ui_widgets
