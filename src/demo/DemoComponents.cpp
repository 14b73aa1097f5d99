// Registration of the demo scene's component types.
#include "demo/DemoComponents.h"

#include "demo/SliceDemoController.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterDemoComponents() { engine::ComponentRegistry::Instance().Register<SliceDemoController>(); }
