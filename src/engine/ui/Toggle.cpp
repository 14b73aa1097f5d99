// Toggle: value changes under the group's rule, and the check mark.
#include "engine/ui/Toggle.h"

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Holds an on/off value that an optional ToggleGroup may overrule. Clicks and both setters go
// through Set, which stores the value, lets the group correct it, and only then updates the mark
// and fires the event. Load just records the value and the paths; Awake resolves the paths, since
// they name other objects. Group and graphic are held weakly and may be gone at any time.
void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn;
    isOn = on;
    ToggleGroup* g = group->Get();
    // With the group or this toggle inactive, the value is taken as given.
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // In a group that cannot be empty, the last toggle on stays on.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // isOn must be true before the group is told: the others switch off through Set, which
            // would refuse if no toggle in the group were on.
            isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    // Compares the final value, so a switch-off the group refused changes no mark and fires no
    // event.
    if (before != isOn) {
        UpdateMark();
        if (notify) onValueChanged.Invoke(isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaving the old group comes first; setting the same group again moves the toggle to the end
    // of its list.
    if (ToggleGroup* old = group->Get()) old->UnregisterToggle(this);
    *group = Weak<ToggleGroup>(g);
    if (g) {
        g->RegisterToggle(this);
        if (isOn && IsActiveAndEnabled()) g->NotifyToggleOn(this);
    }
}

Graphic* Toggle::GetGraphic() const { return graphic->Get(); }

void Toggle::SetGraphic(Graphic* g) {
    *graphic = Weak<Graphic>(g);
    UpdateMark();
}

void Toggle::UpdateMark() {
    if (Graphic* g = graphic->Get()) g->SetStateTint({1, 1, 1, isOn ? 1.0f : 0.0f});
}

void Toggle::OnPointerClick() {
    if (!IsActiveAndEnabled() || !IsInteractableInHierarchy()) return;
    SetIsOn(!isOn);
}

void Toggle::Load(const JsonValue& s, LoadContext& context) {
    LoadSelectable(s, context);
    context.Fields(s, {Field::Bool("isOn"), Field::SceneObject("group"), Field::Child("graphic")});
    isOn = s["isOn"].AsBool(isOn);
    if (s["group"].IsString()) groupPath = s["group"].AsString();
    if (s["graphic"].IsString()) graphicPath = s["graphic"].AsString();
}

void Toggle::Awake() {
    Selectable::Awake();
    // A graphic already set from code wins over the loaded path.
    if (!graphic->Get() && !graphicPath.empty())
        if (GameObject* o = GetGameObject()->Find(graphicPath))
            *graphic = Weak<Graphic>(o->GetComponent<Graphic>());
    UpdateMark();
    if (!group->Get() && !groupPath.empty() && GetScene())
        if (GameObject* o = GetScene()->Find(groupPath)) SetGroup(o->GetComponent<ToggleGroup>());
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group->Get(); g && isOn) g->NotifyToggleOn(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group->Get()) g->UnregisterToggle(this);
}

}  // namespace engine
