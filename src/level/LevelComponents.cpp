// LevelComponents: type names of the level-play components.
#include "level/LevelComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "level/LeadControl.h"
#include "level/LevelManager.h"
#include "level/LevelSliceHooks.h"
#include "level/SliceCountManager.h"
#include "level/specialPlank11Control.h"
#include "level/specialPlank16Control.h"
#include "slicing/SlicingComponents.h"

void RegisterLevelComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<LevelManager>();
    r.Register<SliceCountManager>();
    r.Register<LeadControl>();
    r.Register<specialPlank11Control>();
    r.Register<specialPlank16Control>();
    r.Register<LevelSliceHooks>();
    // The level templates are made of the kit's sliceable objects.
    RegisterSlicingComponents();
}
