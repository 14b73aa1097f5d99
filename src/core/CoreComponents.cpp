// CoreComponents: type names of the core's components.
#include "core/CoreComponents.h"

#include "core/GameRoot.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterCoreComponents() { engine::ComponentRegistry::Instance().Register<GameRoot>(); }
