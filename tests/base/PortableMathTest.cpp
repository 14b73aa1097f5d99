// The portable math against long double references (table and random sweep, in ulps), and proof
// that the game's and the shared Box2D's calls both land in it rather than in the C library's.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/PortableMath.h"

namespace {

using Ref = std::function<long double(long double, long double)>;
using Fn = std::function<double(double, double)>;

// |got - want| in units of the last place of want at float (or double) precision.
long double UlpError(double got, long double want, bool isFloat) {
    if (std::isnan(want)) return std::isnan(got) ? 0 : 1e9L;
    // Beyond the largest finite value (after rounding) the right answer is infinity.
    const long double rounded = isFloat ? static_cast<float>(want) : static_cast<double>(want);
    if (std::isinf(rounded)) return got == rounded ? 0 : 1e9L;
    const int digits = isFloat ? 24 : 53;
    const int minExp = isFloat ? -149 : -1074;
    int e = 0;
    std::frexp(want, &e);
    const long double ulp = std::ldexp(1.0L, std::max(e - digits, minExp));
    return std::fabs(static_cast<long double>(got) - want) / ulp;
}

struct Case {
    std::string name;
    Fn fn;
    Ref ref;
    bool isFloat;
    bool twoArgs;
    double lo, hi;  // random sweep range
};

float F(double v) { return static_cast<float>(v); }

// A one-argument float function and its long double reference, swept over [lo, hi].
Case Unary(std::string name, float (*fn)(float), long double (*ref)(long double), double lo, double hi) {
    return {std::move(name),
            [fn](double x, double) { return fn(F(x)); },
            [ref](long double x, long double) { return ref(x); },
            true,
            false,
            lo,
            hi};
}

std::vector<Case> Cases() {
    return {
        Unary("sinf", std::sin, sinl, -40.0, 40.0),
        Unary("cosf", std::cos, cosl, -40.0, 40.0),
        Unary("sinf huge", std::sin, sinl, -3e38, 3e38),
        Unary("cosf huge", std::cos, cosl, -1e7, 1e7),
        Unary("asinf", std::asin, asinl, -1.0, 1.0),
        Unary("acosf", std::acos, acosl, -1.0, 1.0),
        Unary("expf", std::exp, expl, -104.0, 89.0),
        {"atan2f", [](double y, double x) { return std::atan2(F(y), F(x)); },
         [](long double y, long double x) { return atan2l(y, x); }, true, true, -10.0, 10.0},
        {"hypotf", [](double x, double y) { return std::hypot(F(x), F(y)); },
         [](long double x, long double y) { return hypotl(x, y); }, true, true, -1e4, 1e4},
        {"hypot", [](double x, double y) { return std::hypot(x, y); },
         [](long double x, long double y) { return hypotl(x, y); }, false, true, -1e3, 1e3},
    };
}

// Inputs every case sees besides the sweep: edges of the reduction, specials, extremes.
std::vector<double> EdgeInputs() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             1e-30,
                             -1e-30,
                             1e-45,
                             0.5,
                             1.0,
                             -1.0,
                             0.7853981,
                             0.7853982,
                             1.5707963,
                             3.1415927,
                             -3.1415927,
                             4.712389,
                             6.2831855,
                             100.0,
                             1e5,
                             22.0,
                             355.0,
                             103993.0,
                             1.6777216e7,
                             1e20,
                             3.4028235e38,
                             -3.4028235e38,
                             88.72,
                             -103.9,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             1e300,
                             1e-300,
                             4.9e-324};
    for (int k = 1; k < 2000; k += 7) v.push_back(k * 1.5707963267948966);  // near multiples of pi/2
    return v;
}

TEST(PortableMath, AccurateToAboutHalfAnUlpOnTableAndSweep) {
    std::mt19937_64 rng(17);
    for (const Case& c : Cases()) {
        long double worst = 0;
        double worstX = 0, worstY = 0;
        auto check = [&](double x, double y) {
            if (c.isFloat) x = F(x), y = F(y);
            const long double err = UlpError(c.fn(x, y), c.ref(x, y), c.isFloat);
            if (err > worst) worst = err, worstX = x, worstY = y;
        };
        const std::vector<double> edges = EdgeInputs();
        for (double x : edges) {
            if (c.twoArgs) {
                for (double y :
                     {0.0, -0.0, 1.0, -1.0, 1e-30, 3e38, -std::numeric_limits<double>::infinity()}) {
                    check(x, y);
                    check(y, x);
                }
            } else {
                check(x, 0);
            }
        }
        std::uniform_real_distribution<double> uni(c.lo, c.hi);
        std::uniform_int_distribution<int> expo(-40, 40);
        for (int i = 0; i < 200000; ++i) {
            // Half uniform in the range, half spread over magnitudes.
            double x = uni(rng), y = uni(rng);
            if (i % 2 && !c.isFloat) x = std::ldexp(x, expo(rng)), y = std::ldexp(y, expo(rng));
            check(x, y);
        }
        std::printf("%-10s max %.4Lf ulp\n", c.name.c_str(), worst);
        EXPECT_LT(worst, 0.51L) << c.name << " worst at x=" << worstX << " y=" << worstY;
    }
}

// The C library's own float functions, looked up in libm itself (ours shadow the global names).
template <class T>
T LibmSymbol(const char* name) {
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!libm) libm = dlopen("libm.so.6", RTLD_NOW);
    return libm ? reinterpret_cast<T>(dlsym(libm, name)) : nullptr;
}

std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(PortableMath, GameAndSharedBox2DCallsLandInOurs) {
    ASSERT_EQ(pf_portable_math, 1);
    auto libmSinf = LibmSymbol<float (*)(float)>("sinf");
    auto libmCosf = LibmSymbol<float (*)(float)>("cosf");
    ASSERT_NE(libmSinf, nullptr);
    ASSERT_NE(libmCosf, nullptr);
    // Angles where the C library rounds differently from ours tell the two apart.
    std::vector<float> telling;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> angle(-1000.0f, 1000.0f);
    for (int i = 0; i < 2000000 && telling.size() < 8; ++i) {
        volatile float a = angle(rng);
        if (Bits(std::sin(a)) != Bits(libmSinf(a)) || Bits(std::cos(a)) != Bits(libmCosf(a)))
            telling.push_back(static_cast<float>(a));
    }
    ASSERT_FALSE(telling.empty()) << "no angle tells the C library's sinf/cosf from ours";
    // SetTransform builds its rotation inside libbox2d, not in this program.
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    for (float a : telling) {
        body->SetTransform(b2Vec2(0, 0), a);
        const b2Rot q = body->GetTransform().q;
        volatile float va = a;
        EXPECT_EQ(Bits(q.s), Bits(std::sin(va))) << "angle " << a;
        EXPECT_EQ(Bits(q.c), Bits(std::cos(va))) << "angle " << a;
        const bool libmMatches = Bits(q.s) == Bits(libmSinf(a)) && Bits(q.c) == Bits(libmCosf(a));
        EXPECT_FALSE(libmMatches) << "Box2D used the C library's sinf/cosf at angle " << a;
    }
}

}  // namespace
