// Bounded random soak: odd polygons (tiny, huge, slivers, near-collinear, with holes) become
// colliders without ever tripping Box2D's checks, and every accepted decomposition tiles its region.
#include <cmath>
#include <random>

#include "PhysicsFixture.h"
#include "base/Log.h"
#include "engine/physics/PolygonDecomposer.h"

namespace physics_test {
namespace {

// A star-shaped ring about c: simple whatever the radii.
std::vector<Vec2> RandomRing(std::mt19937& rng, Vec2 c, float scale, int n, float spread) {
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Vec2> out;
    for (int k = 0; k < n; ++k) {
        // Each vertex falls in the first half of its own sector, so the angles rise with k and the
        // ring runs counter-clockwise. With n = 4, vertex 1 lies between 90 and 135 degrees.
        float a = 6.2831853f * (k + 0.5f * u(rng)) / n;
        float r = scale * (1 - spread * u(rng));
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

TEST_F(PhysicsTest, RandomOddPolygonsNeverReachBox2DBroken) {
    Log::SetQuiet(true);
    LogCapture capture;
    // The fixed seed repeats the same cases with a given standard library, so a reported case
    // number can be found again. An added or removed draw changes the cases after it.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(0, 1);
    Box("ground", {0, -2}, {260, 1}, std::nullopt);
    int accepted = 0;
    for (int i = 0; i < 300; ++i) {
        float scale = std::pow(10.0f, -3.5f + 4.0f * u(rng));  // 3e-4 .. 3 units
        int n = 3 + static_cast<int>(rng() % 30);
        std::vector<std::vector<Vec2>> paths{RandomRing(rng, {0, 0}, scale, n, 0.9f * u(rng))};
        if (i % 4 == 1)
            paths.push_back(RandomRing(rng, {0, 0}, scale * 0.2f, 3 + static_cast<int>(rng() % 8), 0.3f));
        if (i % 7 == 3) {  // squash into a sliver
            // The hole keeps its height, so in case 17, which has both, it sticks out of the
            // squashed outline.
            for (Vec2& p : paths[0]) p.y *= 1e-3f;
        }
        if (i % 5 == 2) {  // near-duplicate neighbours
            paths[0].insert(paths[0].begin() + 1, paths[0][0] + Vec2{scale * 1e-6f, 0});
        }
        PolygonDecomposer::Result r = PolygonDecomposer::Decompose(paths);
        // Refusing a polygon is allowed; the area check applies to accepted ones.
        if (r.ok) {
            ++accepted;
            double want = std::fabs(Area(paths[0])) - (paths.size() > 1 ? std::fabs(Area(paths[1])) : 0);
            double got = 0;
            for (const auto& part : r.parts) {
                // Box2D's default limit is 8 vertices per polygon.
                EXPECT_LE(part.size(), 8u);
                // The signed area is summed, so a part wound the other way would lower the total
                // and fail the comparison.
                got += Area(part);
            }
            EXPECT_NEAR(got, want, 1e-3 * std::fabs(want) + 1e-9) << "case " << i;
        }
        // Refused polygons are built too. The grid has 30 columns 8 units apart, from x = -120 to
        // 112, above a ground reaching from -130 to 130.
        GameObject* o = Polygon("odd", {(i % 30) * 8.0f - 120, 3.0f + (i / 30) * 8.0f}, paths,
                                i % 2 ? std::optional(RigidbodyType2D::Dynamic) : std::nullopt);
        // Every ninth object is flattened almost to a line by its scale, after its paths were
        // decomposed at full size.
        o->transform.SetLocalScale({1 + u(rng), i % 9 == 0 ? 1e-4f : 1 + u(rng), 1});
        o->transform.SetEulerAngles({0, 0, 360 * u(rng)});
    }
    Run(0.2f);
    Log::SetQuiet(false);
    EXPECT_GT(accepted, 200) << "most random rings are fine";
}

}  // namespace
}  // namespace physics_test
