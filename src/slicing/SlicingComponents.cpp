// Registration of the slicing kit's component types.
#include "slicing/SlicingComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "slicing/Cleavix.h"
#include "slicing/CleavixAnchor.h"
#include "slicing/CleavixController.h"
#include "slicing/CleavixJoint.h"
#include "slicing/ColliderLineRenderer2D.h"
#include "slicing/JointRenderer2D.h"
#include "slicing/Mesh2D.h"
#include "slicing/Rope2D.h"
#include "slicing/SpriteMesh2D.h"

// Enters the kit's component types, one Register call each, in the shared registry instance. A new
// component for this kit needs its include and its own call in this list.
void RegisterSlicingComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Cleavix>();
    r.Register<CleavixController>();
    r.Register<SpriteMesh2D>();
    r.Register<Mesh2D>();
    r.Register<ColliderLineRenderer2D>();
    r.Register<CleavixAnchor>();
    r.Register<CleavixJoint>();
    r.Register<Rope2D>();
    r.Register<JointRenderer2D>();
}
