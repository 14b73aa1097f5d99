// Button: fires onClick when pressed and released over it while interactable.
// JSON: {"type":"Button","interactable":true,"transition":"ColorTint"} (see Selectable for the look).
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Button : public ComponentT<Button, Selectable> {
public:
    static constexpr std::string_view kTypeName = "Button";

    Signal<> onClick;

    // A click as the event system delivers it: nothing when not interactable.
    void OnPointerClick() override;
    void Load(const JsonValue& settings, engine::LoadContext& context) override {
        LoadSelectable(settings, context);
    }
};

}  // namespace engine
