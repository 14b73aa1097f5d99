// Quat: rotation as a unit quaternion; Euler angles are degrees applied z, then x, then y.
#pragma once
#include "engine/scene/Vec3.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AxisAngle(Vec3 axis, float degrees);
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    Vec3 ToEuler() const;  // each angle in [0, 360)

    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    // Smallest rotation taking direction from onto direction to.
    static Quat FromTo(Vec3 from, Vec3 to);
};

}  // namespace engine
