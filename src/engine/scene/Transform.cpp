// Transform: world placement derived through the parent chain.
#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

// Derives world placement on demand by recursing up the parent chain. Nothing is cached, so a
// world getter follows every change of an ancestor and costs more the deeper the object sits.
// World setters do the reverse, taking the parent's part out and storing only the local value that
// remains.
Affine Affine::TRS(Vec3 pos, const Quat& rot, Vec3 s) {
    Affine a;
    a.cx = rot.Rotate({s.x, 0, 0});
    a.cy = rot.Rotate({0, s.y, 0});
    a.cz = rot.Rotate({0, 0, s.z});
    a.t = pos;
    return a;
}

Affine Affine::Inverse() const {
    // Inverse of the 3x3 part by cofactors; a singular map (zero scale) inverts to zero.
    Vec3 r0 = cy.Cross(cz), r1 = cz.Cross(cx), r2 = cx.Cross(cy);
    // Determinant as cx . (cy x cz). Plain scales 2, 4, 5 give r0 = (20, 0, 0) and det = 40, so
    // inv.cx.x = 20 / 40 = 0.5.
    float det = cx.Dot(r0);
    Affine inv;
    if (std::fabs(det) < 1e-20f) {
        inv.cx = inv.cy = inv.cz = {};
        inv.t = {};
        return inv;
    }
    float k = 1.0f / det;
    // Rows of the inverse are r0, r1, r2 scaled; store as columns.
    inv.cx = Vec3{r0.x, r1.x, r2.x} * k;
    inv.cy = Vec3{r0.y, r1.y, r2.y} * k;
    inv.cz = Vec3{r0.z, r1.z, r2.z} * k;
    // Needs the three columns set first, since ApplyVector reads them. With scale 2 and t.x = 6
    // this gives -3, which maps 6 back to 0.
    inv.t = -inv.ApplyVector(t);
    return inv;
}

const Transform* Transform::ParentTransform() const {
    GameObject* p = owner ? owner->GetParent() : nullptr;
    return p ? &p->transform : nullptr;
}

Affine Transform::GetLocalToWorld() const {
    Affine local = GetLocalMatrix();
    const Transform* p = ParentTransform();
    return p ? p->GetLocalToWorld() * local : local;
}

Vec3 Transform::GetPosition() const {
    const Transform* p = ParentTransform();
    return p ? p->GetLocalToWorld().Apply(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = ParentTransform();
    localPosition = p ? p->GetWorldToLocal().Apply(world) : world;
}

Quat Transform::GetRotation() const {
    const Transform* p = ParentTransform();
    return p ? (p->GetRotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = ParentTransform();
    // World is parent * local, so the parent's inverse must stand on the left.
    localRotation = p ? (p->GetRotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::GetLossyScale() const {
    const Transform* p = ParentTransform();
    return p ? p->GetLossyScale().Scaled(localScale) : localScale;
}

void Transform::SetRight(Vec3 dir) {
    // Multiplying on the left applies the extra turn in world space, after the present rotation.
    Quat q = Quat::FromTo(GetRight(), dir) * GetRotation();
    SetRotation(q);
}

}  // namespace engine
