// Toggle: an on/off widget. A click flips isOn (within a group: see ToggleGroup) and fires
// onValueChanged(isOn). Its graphic (a check mark) is shown only while on.
// JSON: {"type":"Toggle","isOn":false,"interactable":true,"group":"OptionGroup","graphic":"Checkmark"}
// "group" names the object carrying the ToggleGroup (found in the scene by name or path);
// "graphic" is a path relative to the toggle's object.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class ToggleGroup;

class Toggle : public ComponentT<Toggle, Selectable> {
public:
    static constexpr std::string_view kTypeName = "Toggle";

    Signal<bool> onValueChanged;

    bool GetIsOn() const { return isOn; }
    // Fires onValueChanged when the value changes (and keeps the group's rule).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* GetGroup() const { return group->Get(); }
    void SetGroup(ToggleGroup* g);
    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* g);

    void OnPointerClick() override;
    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void UpdateMark();

    bool isOn = false;
    std::string groupPath, graphicPath;
    NotCopied<Weak<ToggleGroup>> group;
    NotCopied<Weak<Graphic>> graphic;
};

}  // namespace engine
