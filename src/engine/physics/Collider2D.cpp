// Collider2D: registration with the world, common settings and Box2D-safe shape checks.
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Points closer than this are one point to Box2D; keep a margin over its own welding distance.
constexpr float kWeldDistance = b2_linearSlop;
// Box2D asserts on polygons whose area is near float epsilon; refuse well before that.
constexpr double kMinPolygonArea = 1e-5;

// Shoelace formula: positive for counter-clockwise points, negative for clockwise, zero for fewer
// than three. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
double SignedArea(const std::vector<Vec2>& r) {
    double s = 0;
    for (size_t i = 0, n = r.size(); i < n; ++i) {
        const Vec2& a = r[i];
        const Vec2& b = r[(i + 1) % n];
        s += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return s * 0.5;
}
}  // namespace

Collider2D::~Collider2D() {
    if (PhysicsWorld* w = world->Get()) w->RemoveCollider(this);
}

void Collider2D::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Bool("isTrigger"), Field::Vec2("offset"), Field::Number("density"),
                       Field::Number("friction"), Field::Number("bounciness")});
    physics_json::ReadBool(s, "isTrigger", isTrigger);
    physics_json::ReadVec2(s, "offset", offset);
    physics_json::ReadFloat(s, "density", density);
    physics_json::ReadFloat(s, "friction", friction);
    physics_json::ReadFloat(s, "bounciness", bounciness);
}

void Collider2D::OnEnable() {
    if (Scene* s = GetScene())
        if (PhysicsWorld* w = s->GetService<PhysicsWorld>()) w->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = world->Get()) w->RemoveCollider(this);
}

// Once fixtureBody is set, the recorded body is the answer, even if the hierarchy has changed
// since. Before that, the walk starts at the collider's own object and passes over bodies that are
// disabled or waiting for destruction, so a parent further up can be chosen.
Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    if (*fixtureBody || !GetGameObject()) return attached->Get();
    for (GameObject* o = GetGameObject(); o; o = o->GetParent()) {
        Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        if (rb && rb->IsActiveAndEnabled() && !rb->IsDestroyRequested() && !o->IsDestroyRequested())
            return rb;
    }
    return nullptr;
}

// Tests the fixtures of the last build, so a setting changed since then does not count yet.
bool Collider2D::OverlapPoint(Vec2 p) const {
    for (b2Fixture* f : *fixtures)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

std::string Collider2D::Describe() const {
    std::string name = GetGameObject() ? GetGameObject()->GetName() : std::string();
    return std::string(GetTypeName()) + " on \"" + name + "\"";
}

// refusedNow is raised on every refusal, even when refusalLogged suppresses the message.
void Collider2D::RefuseShape(const char* why) const {
    refusedNow = true;
    if (!*refusalLogged) Log::Error(Describe() + ": shape refused (" + why + ")");
}

// Returns nullptr on success, otherwise the reason as a string literal; after a failure w may hold
// a partial hull that must not be used. The order matters: finiteness first, then winding,
// welding, corner removal and the final size checks.
const char* Collider2D::ConvexFor(std::vector<Vec2> pts, std::vector<Vec2>& w) {
    w.clear();
    for (Vec2 p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "non-finite point";
    if (pts.size() < 3) return "fewer than 3 points";
    // The corner test below keeps left turns only, so a clockwise list would lose its corners
    // instead of its flat spots.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    // Weld points Box2D would merge, then drop flat corners: what is left is a strictly convex hull.
    for (Vec2 p : pts)
        if (w.empty() || Vec2::Distance(p, w.back()) > kWeldDistance) w.push_back(p);
    while (w.size() >= 2 && Vec2::Distance(w.front(), w.back()) <= kWeldDistance) w.pop_back();
    // Removing a corner gives its neighbours new edges and makes n stale, so each removal restarts
    // the scan until a full pass changes nothing.
    for (bool changed = true; changed && w.size() >= 3;) {
        changed = false;
        const size_t n = w.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = w[(i + n - 1) % n], b = w[i], c = w[(i + 1) % n];
            double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - b.x, e2y = c.y - b.y;
            double cross = e1x * e2y - e1y * e2x;
            // The cross product is both edge lengths times the sine of the turn, so scaling by the
            // lengths makes this an angle test that does not depend on size. In (0,0), (1,0),
            // (2,0), (2,2) the corner (1,0) has cross 0 and goes. Right turns are negative and go
            // as well.
            if (cross <= 1e-6 * std::hypot(e1x, e1y) * std::hypot(e2x, e2y)) {
                w.erase(w.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    if (w.size() < 3) return "flat or too small";
    // Welding compared neighbours only; this also catches close points that are not adjacent in
    // the list.
    for (size_t i = 0; i < w.size(); ++i)
        for (size_t j = i + 1; j < w.size(); ++j)
            if (Vec2::Distance(w[i], w[j]) <= kWeldDistance) return "points too close";
    // A triangle with base 0.1 and height 0.0001 can pass the checks above, yet its area of 5e-6
    // is under the limit.
    if (!(SignedArea(w) > kMinPolygonArea)) return "flat or too small";
    return nullptr;
}

// Centres the points on their mean, finds the main axis from their second moments, and returns the
// bounding rectangle in that rotated frame. It needs at least one point, because the mean divides
// by the count.
std::vector<Vec2> Collider2D::SlabAround(const std::vector<Vec2>& pts) {
    // Along the points' main axis (their spread's principal direction), at least kMinSlab each way.
    constexpr double kMinSlab = 4 * kWeldDistance;
    double cx = 0, cy = 0;
    for (Vec2 p : pts) cx += p.x, cy += p.y;
    cx /= double(pts.size()), cy /= double(pts.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (Vec2 p : pts) {
        const double dx = p.x - cx, dy = p.y - cy;
        sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
    }
    // Half the atan2 angle is the direction of greatest spread. Points (0,0) and (2,2) give sxx =
    // sxy = syy = 2, so atan2(4, 0) is 90 degrees and the axis lies at 45. Coincident points give
    // angle 0, the x axis.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    double lo = 0, hi = 0, vlo = 0, vhi = 0;
    for (Vec2 p : pts) {
        const double dx = p.x - cx, dy = p.y - cy;
        const double u = dx * ux + dy * uy, v = -dx * uy + dy * ux;
        lo = std::min(lo, u), hi = std::max(hi, u), vlo = std::min(vlo, v), vhi = std::max(vhi, v);
    }
    // Grows a short extent evenly about its middle, so the slab stays centred on the points. Two
    // points have no thickness across their axis and get kMinSlab there.
    auto widen = [&](double& a, double& b) {
        if (b - a >= kMinSlab) return;
        const double m = 0.5 * (a + b);
        a = m - kMinSlab / 2, b = m + kMinSlab / 2;
    };
    widen(lo, hi);
    widen(vlo, vhi);
    auto at = [&](double u, double v) {
        return Vec2{static_cast<float>(cx + u * ux - v * uy), static_cast<float>(cy + u * uy + v * ux)};
    };
    return {at(lo, vlo), at(hi, vlo), at(hi, vhi), at(lo, vhi)};
}

void Collider2D::AddPolygon(std::vector<Vec2> pts, std::vector<ColliderShape>& out) const {
    std::vector<Vec2> w;
    if (const char* why = ConvexFor(std::move(pts), w)) return RefuseShape(why);
    // Parts come in at most 8 points; a larger hull (never expected) is cut into fans.
    const size_t maxV = b2_maxPolygonVertices;
    // Each piece is w[0] plus up to maxV - 1 rim points, and the step of maxV - 2 makes
    // neighbouring pieces share a rim point, leaving no gap. With maxV = 8, ten points become
    // 0,1..7 and 0,7,8,9.
    for (size_t start = 1; start + 1 < w.size(); start += maxV - 2) {
        ColliderShape s;
        s.points.push_back(w[0]);
        for (size_t k = start; k < w.size() && k < start + maxV - 1; ++k) s.points.push_back(w[k]);
        // A fan piece can be too thin even when the whole hull is large enough; such a piece is
        // left out without a log line.
        if (s.points.size() >= 3 && SignedArea(s.points) > kMinPolygonArea) out.push_back(std::move(s));
    }
}

void Collider2D::AddCircle(Vec2 c, float radius, std::vector<ColliderShape>& out) const {
    // The radius must exceed the weld distance, so zero and negative radii are refused too.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(radius) || !(radius > kWeldDistance)) {
        RefuseShape("circle radius too small");
        return;
    }
    ColliderShape s;
    s.circle = true;
    s.center = c;
    s.radius = radius;
    out.push_back(std::move(s));
}

}  // namespace engine
