// Registration of the physics component types with the component registry.
#pragma once

namespace engine {

// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D, PolygonCollider2D and
// HingeJoint2D and DistanceJoint2D under their class names. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
