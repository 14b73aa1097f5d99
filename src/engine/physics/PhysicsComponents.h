// Registration of the physics component types with the component registry.
//
// Template settings (every member optional; names as the fields):
//   {"type":"Rigidbody2D", "bodyType":"Dynamic"|"Kinematic"|"Static", "mass":1, "useAutoMass":false,
//    "gravityScale":1, "linearDrag":0, "angularDrag":0.05, "freezeRotation":false}
//   Colliders share "isTrigger":false, "offset":[0,0], "density":1, "friction":0.4, "bounciness":0:
//   {"type":"BoxCollider2D", "size":[1,1]}
//   {"type":"CircleCollider2D", "radius":0.5}
//   {"type":"CapsuleCollider2D", "size":[0.5,1], "direction":"Vertical"|"Horizontal"}
//   {"type":"PolygonCollider2D", "paths":[[[x,y],...],...]}   (or "points":[[x,y],...] for one path)
//   Joints share "anchor":[0,0], "connectedAnchor":[0,0], "connectedBody":"name or root/child path",
//   "autoConfigureConnectedAnchor", "enableCollision":false:
//   {"type":"HingeJoint2D", "useLimits":false, "lowerAngle":0, "upperAngle":0, "useMotor":false,
//    "motorSpeed":0, "maxMotorTorque":10000}
//   {"type":"DistanceJoint2D", "distance":1, "autoConfigureDistance":true, "maxDistanceOnly":false}
// Points are [x, y] or {"x":..,"y":..}; angles in degrees.
#pragma once

namespace engine {

// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D, PolygonCollider2D and
// HingeJoint2D and DistanceJoint2D under their class names. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
