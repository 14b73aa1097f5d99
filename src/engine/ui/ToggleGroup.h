// ToggleGroup: makes its toggles exclusive. Switching one on switches the others off; unless
// allowSwitchOff, the one that is on stays on when tapped, and Start switches the first one on
// when none is.
// JSON: {"type":"ToggleGroup","allowSwitchOff":false}
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
public:
    static constexpr std::string_view kTypeName = "ToggleGroup";

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // t was switched on: the others go off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> GetToggles() const;

    void Start() override;
    void Load(const JsonValue& settings, engine::LoadContext& context) override;

private:
    NotCopied<std::vector<Weak<Toggle>>> toggles;
};

}  // namespace engine
