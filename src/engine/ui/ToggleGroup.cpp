// ToggleGroup: the exclusive rule over its registered toggles.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "base/JsonValue.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Keeps a list of weak references to toggles and enforces that at most one is on. The group and
// Toggle::Set call each other: Set reports a toggle going on, NotifyToggleOn switches the others
// off through Set, and those calls ask AnyTogglesOn whether they may go off. The order of
// registration decides which toggle counts as first.
void ToggleGroup::RegisterToggle(Toggle* t) {
    if (!t) return;
    for (auto& w : *toggles)
        if (w.Get() == t) return;
    toggles->push_back(Weak<Toggle>(t));
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops references whose toggle no longer exists.
    std::erase_if(*toggles, [t](const Weak<Toggle>& w) { return !w || w.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::GetToggles() const {
    std::vector<Toggle*> out;
    for (auto& w : *toggles)
        if (Toggle* t = w.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // GetToggles answers a fresh list, so a listener that registers or unregisters a toggle does
    // not disturb this loop.
    for (Toggle* t : GetToggles()) {
        if (t == on) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : GetToggles())
        if (t->GetIsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Switching all off is an explicit request: it overrides allowSwitchOff for the moment.
    bool keep = allowSwitchOff;
    // Without this, Toggle::Set would turn the last toggle back on.
    allowSwitchOff = true;
    for (Toggle* t : GetToggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    // At most one on; with allowSwitchOff false, exactly one.
    Toggle* first = GetFirstActiveToggle();
    // If several toggles were loaded as on, the first registered one is kept.
    if (first) NotifyToggleOn(first);
    auto all = GetToggles();
    if (!first && !allowSwitchOff && !all.empty()) all.front()->SetIsOn(true);
}

void ToggleGroup::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Bool("allowSwitchOff")});
    allowSwitchOff = s["allowSwitchOff"].AsBool(allowSwitchOff);
}

}  // namespace engine
