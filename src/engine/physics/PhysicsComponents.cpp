// RegisterPhysicsComponents: type names for templates and scenes.
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Registers the concrete physics components with the shared ComponentRegistry instance. Each type
// is passed as a template argument, so a new component needs its own line here. Collider2D is
// absent because it is abstract; its derived colliders are registered instead.
void RegisterPhysicsComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Rigidbody2D>();
    r.Register<BoxCollider2D>();
    r.Register<CircleCollider2D>();
    r.Register<CapsuleCollider2D>();
    r.Register<PolygonCollider2D>();
    r.Register<HingeJoint2D>();
    r.Register<DistanceJoint2D>();
}

}  // namespace engine
