// Frame2D: a 2D affine map (shapes into a body's frame); Pose2D: a body's position and angle.
#pragma once
#include <cmath>

#include "base/Vec2.h"
#include "engine/scene/Transform.h"

namespace engine {

struct Pose2D {
    Vec2 position{};
    float angle = 0;  // radians, counter-clockwise
    bool operator==(const Pose2D&) const = default;
    bool IsFinite() const {
        return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(angle);
    }

    // World pose of a transform: its position and the direction of its right axis in the xy plane.
    static Pose2D Of(const Transform& t) {
        Vec3 p = t.GetPosition();
        Vec3 r = t.GetRight();
        return {{p.x, p.y}, std::atan2(r.y, r.x)};
    }
};

struct Frame2D {
    // Columns (a, b) and (c, d) are the images of the x and y axes; (tx, ty) the translation.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }

    Frame2D operator*(const Frame2D& o) const {
        Frame2D r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    // Inverse of a rigid motion (rotation and translation only).
    static Frame2D InverseRigid(const Pose2D& p) {
        float cs = std::cos(p.angle), sn = std::sin(p.angle);
        Frame2D r{cs, -sn, sn, cs, 0, 0};
        r.tx = -(cs * p.position.x + sn * p.position.y);
        r.ty = -(-sn * p.position.x + cs * p.position.y);
        return r;
    }
    static Frame2D FromAffine(const Affine& m) { return {m.cx.x, m.cx.y, m.cy.x, m.cy.y, m.t.x, m.t.y}; }

    // Equal within float noise: rebuilding shapes for rounding alone would churn contacts.
    bool NearlyEquals(const Frame2D& o) const {
        auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * (1.0f + std::fabs(x)); };
        return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) &&
               near(ty, o.ty);
    }
};

}  // namespace engine
