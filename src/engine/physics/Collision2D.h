// Collision2D: what a contact callback receives, seen from the receiving object's side.
#pragma once
#include <vector>

#include "base/Vec2.h"

namespace engine {

class GameObject;
class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point{};          // world space
    Vec2 normal{};         // unit, from the other collider towards this one
    float separation = 0;  // negative while overlapping
};

struct Collision2D {
    GameObject* gameObject = nullptr;    // the other object (the one holding the other collider)
    Collider2D* collider = nullptr;      // the other collider
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body, nullptr for a collider without one
    Collider2D* thisCollider = nullptr;  // the receiving side's collider
    Rigidbody2D* thisRigidbody = nullptr;
    // Touching points of all fixture pairs of the two colliders; empty in an exit callback.
    std::vector<ContactPoint2D> contacts;
    Vec2 normal{};            // first contact's normal, (0, 0) without contacts
    Vec2 relativeVelocity{};  // the other body's velocity minus this one's, world units per second

    size_t GetContactCount() const { return contacts.size(); }
};

}  // namespace engine
