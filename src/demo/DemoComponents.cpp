// Registration of the demo scene's component types.
#include "demo/DemoComponents.h"

#include "demo/BackgroundManager.h"
#include "demo/SliceDemoController.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterDemoComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<SliceDemoController>();
    registry.Register<BackgroundManager>();
}
