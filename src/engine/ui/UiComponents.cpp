// Registration of the UI components and the event system.
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Adds the UI component types to the shared ComponentRegistry and gives a scene its EventSystem.
// The two functions are independent: registration goes to the one registry behind Instance, while
// the event system is a service of a single scene.
void RegisterUiComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<Canvas>();
    reg.Register<CanvasGroup>();
    reg.Register<RectTransform>();
    reg.Register<RectMask2D>();
    reg.Register<Image>();
    reg.Register<Text>();
    reg.Register<Button>();
    reg.Register<Toggle>();
    reg.Register<ToggleGroup>();
    reg.Register<ScrollRect>();
}

EventSystem& InstallEventSystem(Scene& scene) {
    // An existing service is returned as it is, so repeated calls for a scene share one
    // EventSystem.
    if (auto* es = scene.GetService<EventSystem>()) return *es;
    return *scene.AddService(std::make_unique<EventSystem>());
}

}  // namespace engine
