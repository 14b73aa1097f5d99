// UiEventComponents: the controller is made by its type name from the scene.
#include "ui/UiEventComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/UIEvent.h"

void RegisterUiEventComponents() { engine::ComponentRegistry::Instance().Register<UIEvent>(); }
