// Transform: an object's placement (local position, rotation, scale) and its world-space views.
#pragma once
#include "engine/scene/Quat.h"
#include "engine/scene/Vec3.h"

namespace engine {

class GameObject;

// Affine map: linear part m (columns are the mapped x, y, z axes) plus translation t.
struct Affine {
    Vec3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1}, t{};
    Vec3 Apply(Vec3 p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
    Vec3 ApplyVector(Vec3 v) const { return cx * v.x + cy * v.y + cz * v.z; }
    Affine operator*(const Affine& o) const {
        return {ApplyVector(o.cx), ApplyVector(o.cy), ApplyVector(o.cz), Apply(o.t)};
    }
    Affine Inverse() const;
    static Affine TRS(Vec3 pos, const Quat& rot, Vec3 scale);
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Local placement, relative to the parent.
    Vec3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    Quat GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q) { localRotation = q.Normalized(); }
    Vec3 GetLocalEulerAngles() const { return localRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 GetLocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    // World placement.
    Vec3 GetPosition() const;
    void SetPosition(Vec3 world);
    Quat GetRotation() const;
    void SetRotation(const Quat& world);
    Vec3 GetEulerAngles() const { return GetRotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vec3 GetLossyScale() const;

    // World axes (unit length).
    Vec3 GetRight() const { return GetRotation().Rotate({1, 0, 0}); }
    Vec3 GetUp() const { return GetRotation().Rotate({0, 1, 0}); }
    Vec3 GetForward() const { return GetRotation().Rotate({0, 0, 1}); }
    // Turns the object so its right axis points along dir (smallest turn; opposite turns about y).
    void SetRight(Vec3 dir);

    Affine GetLocalToWorld() const;
    Affine GetWorldToLocal() const { return GetLocalToWorld().Inverse(); }
    Affine GetLocalMatrix() const { return Affine::TRS(localPosition, localRotation, localScale); }
    Vec3 TransformPoint(Vec3 local) const { return GetLocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return GetWorldToLocal().Apply(world); }
    Vec3 TransformDirection(Vec3 local) const { return GetRotation().Rotate(local); }
    Vec3 InverseTransformDirection(Vec3 world) const { return GetRotation().Inverse().Rotate(world); }
    Vec3 TransformVector(Vec3 local) const { return GetLocalToWorld().ApplyVector(local); }

    GameObject* GetGameObject() const { return owner; }
    void CopyLocalFrom(const Transform& o) {
        localPosition = o.localPosition;
        localRotation = o.localRotation;
        localScale = o.localScale;
    }

private:
    const Transform* ParentTransform() const;
    GameObject* owner;
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};
};

}  // namespace engine
