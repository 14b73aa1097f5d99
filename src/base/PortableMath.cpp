// The C library's float trigonometry and exponential, written once here so the desktop build
// (glibc) and the browser build (emscripten's musl) compute the same bits. The game and Box2D both
// reach these through the plain C names: on Linux the executable's definitions take over the
// shared libbox2d's calls (symbol interposition), and in the static wasm link the libc archive's
// members are never pulled because the names are already defined.
//
// Everything below uses only IEEE double +, -, *, / and sqrt, which are correctly rounded on every
// platform. This file is built with -ffp-contract=off so no fused multiply-add changes a rounding.
// Float results are evaluated in double and rounded once, which makes them correctly rounded in
// all but a vanishing share of inputs.
#include "base/PortableMath.h"

#include <cstdint>
#include <cstring>

extern "C" {
int pf_portable_math = 1;
}

namespace {

template <class To, class From>
To BitCast(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

bool IsNan(double x) { return x != x; }
double Abs(double x) { return BitCast<double>(BitCast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63)); }
bool SignBit(double x) { return (BitCast<std::uint64_t>(x) >> 63) != 0; }
double CopySign(double mag, double sign) {
    const std::uint64_t m = BitCast<std::uint64_t>(mag) & ~(std::uint64_t{1} << 63);
    return BitCast<double>(m | (BitCast<std::uint64_t>(sign) & (std::uint64_t{1} << 63)));
}
double Sqrt(double x) { return __builtin_sqrt(x); }
// 2^k for k in the normal double range.
double Pow2(int k) { return BitCast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kInf = __builtin_inf();

// 2/pi in binary, the first word right after the point (320 bits: enough for the largest float).
constexpr std::uint32_t kTwoOverPi[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                        0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

// 32 bits of 2/pi whose first is bit i (bit 1 is the first after the point; bits before it are 0).
std::uint32_t TwoOverPiBits(int i) {
    const int start = i - 1;
    if (start <= -32) return 0;
    if (start < 0) return kTwoOverPi[0] >> -start;
    const int w = start / 32, b = start % 32;
    const std::uint64_t two = (std::uint64_t{kTwoOverPi[w]} << 32) | kTwoOverPi[w + 1];
    return static_cast<std::uint32_t>(two >> (32 - b));
}

// |x| = r + q * pi/2 with |r| <= pi/4; exact reduction against 2/pi so huge angles stay accurate.
double Reduce(float x, int* quadrant) {
    const std::uint32_t u = BitCast<std::uint32_t>(x) & 0x7fffffffu;
    if (u < 0x3f490fdbu) {  // below pi/4
        *quadrant = 0;
        return BitCast<float>(u);
    }
    // |x| = m * 2^s; drop the bits of 2/pi that only add multiples of 4 to |x| * 2/pi.
    const int s = static_cast<int>(u >> 23) - 127 - 23;
    const std::uint64_t m = (u & 0x7fffffu) | 0x800000u;
    const std::uint64_t p2 = m * TwoOverPiBits(s + 63), p1 = m * TwoOverPiBits(s + 31),
                        p0 = m * TwoOverPiBits(s - 1);
    // The product m * window (about 120 bits) in 32-bit limbs; its binary point sits after bit 94.
    std::uint64_t t = p2;
    const std::uint64_t r0 = t & 0xffffffffu;
    t = p1 + (t >> 32);
    const std::uint64_t r1 = t & 0xffffffffu;
    t = p0 + (t >> 32);
    const std::uint64_t r2 = t & 0xffffffffu;
    int q = static_cast<int>((r2 >> 30) & 3);
    const std::uint64_t frac = ((r2 & 0x3fffffffu) << 34) | (r1 << 2) | (r0 >> 30);
    // A fraction of a half or more belongs to the next quadrant: read it as signed.
    if (frac >> 63) q = (q + 1) & 3;
    *quadrant = q;
    return static_cast<double>(static_cast<std::int64_t>(frac)) * (1.0 / 18446744073709551616.0) * kHalfPi;
}

// Taylor series on |r| <= pi/4; the first left-out term is below 2^-55 of the result.
double SinKernel(double r) {
    const double z = r * r;
    const double p = -0.16666666666666666 +
                     z * (0.008333333333333333 +
                          z * (-0.0001984126984126984 +
                               z * (2.7557319223985893e-06 +
                                    z * (-2.505210838544172e-08 +
                                         z * (1.6059043836821613e-10 +
                                              z * (-7.647163731819816e-13 + z * 2.8114572543455206e-15))))));
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    const double p =
        -0.5 + z * (0.041666666666666664 +
                    z * (-0.001388888888888889 +
                         z * (2.48015873015873e-05 +
                              z * (-2.755731922398589e-07 +
                                   z * (2.08767569878681e-09 +
                                        z * (-1.1470745597729725e-11 + z * 4.779477332387385e-14))))));
    return 1.0 + z * p;
}

void SinCos(float x, double* s, double* c) {
    if ((BitCast<std::uint32_t>(x) & 0x7fffffffu) >= 0x7f800000u) {  // inf or NaN
        *s = *c = static_cast<double>(x) - static_cast<double>(x);
        return;
    }
    int q = 0;
    const double r = Reduce(x, &q);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (q) {
        case 0:
            *s = sr, *c = cr;
            break;
        case 1:
            *s = cr, *c = -sr;
            break;
        case 2:
            *s = -sr, *c = -cr;
            break;
        default:
            *s = -cr, *c = sr;
            break;
    }
    if (SignBit(x)) *s = -*s;
}

// atan(t) for 0 <= t <= 1.
double AtanKernel(double t) {
    double base = 0.0;
    if (t > 0.41421356237309503) {  // above tan(pi/8): atan(t) = pi/4 + atan((t-1)/(t+1))
        base = kQuarterPi;
        t = (t - 1.0) / (t + 1.0);
    }
    // Halve the angle once more so the series below converges fast: |v| <= tan(pi/16).
    const double v = t / (1.0 + Sqrt(1.0 + t * t));
    const double z = v * v;
    const double p =
        -0.3333333333333333 +
        z * (0.2 + z * (-0.14285714285714285 +
                        z * (0.1111111111111111 +
                             z * (-0.09090909090909091 +
                                  z * (0.07692307692307693 +
                                       z * (-0.06666666666666667 +
                                            z * (0.058823529411764705 +
                                                 z * (-0.05263157894736842 +
                                                      z * (0.047619047619047616 +
                                                           z * (-0.043478260869565216 + z * 0.04))))))))));
    return base + 2.0 * (v + v * z * p);
}

// atan2 for finite or infinite y >= 0, x >= 0 (not both zero, not NaN), folded to [0, pi/2].
double AtanFirstQuadrant(double ay, double ax) {
    if (ay == kInf && ax == kInf) return kQuarterPi;
    if (ay <= ax) return AtanKernel(ay / ax);
    return kHalfPi - AtanKernel(ax / ay);
}

double Atan2(double y, double x) {
    if (IsNan(x) || IsNan(y)) return x + y;
    const double ay = Abs(y), ax = Abs(x);
    double a = (ay == 0.0 && ax == 0.0) ? 0.0 : AtanFirstQuadrant(ay, ax);
    if (SignBit(x)) a = kPi - a;
    return CopySign(a, y);
}

double Exp(double x) {
    // x = k ln2 + r with |r| <= ln2/2; ln2's high part has 40 bits so k * high is exact.
    const double kd = x * 1.4426950408889634;
    const int k = static_cast<int>(kd + (kd >= 0 ? 0.5 : -0.5));
    const double r = (x - k * 0.6931471805592082) - k * 7.371002565167799e-13;
    // 1/n! for n = 13 down to 0.
    constexpr double kInvFact[] = {1.6059043836821613e-10,
                                   2.08767569878681e-09,
                                   2.505210838544172e-08,
                                   2.755731922398589e-07,
                                   2.7557319223985893e-06,
                                   2.48015873015873e-05,
                                   0.0001984126984126984,
                                   0.001388888888888889,
                                   0.008333333333333333,
                                   0.041666666666666664,
                                   0.16666666666666666,
                                   0.5,
                                   1.0,
                                   1.0};
    double p = 0.0;
    for (double c : kInvFact) p = p * r + c;
    return p * Pow2(k);
}

// a * a as hi + lo exactly (Veltkamp split; no fused multiply-add needed).
void Square(double a, double* hi, double* lo) {
    const double c = 134217729.0 * a;
    const double ah = c - (c - a), al = a - ah;
    *hi = a * a;
    *lo = ((ah * ah - *hi) + 2.0 * ah * al) + al * al;
}

}  // namespace

extern "C" {

float sinf(float x) {
    double s = 0, c = 0;
    SinCos(x, &s, &c);
    return static_cast<float>(s);
}

float cosf(float x) {
    double s = 0, c = 0;
    SinCos(x, &s, &c);
    return static_cast<float>(c);
}

void sincosf(float x, float* s, float* c) {
    double sd = 0, cd = 0;
    SinCos(x, &sd, &cd);
    *s = static_cast<float>(sd);
    *c = static_cast<float>(cd);
}

float atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }

float atanf(float x) { return static_cast<float>(Atan2(x, 1.0)); }

float asinf(float x) {
    const double xd = x;
    if (!(Abs(xd) <= 1.0)) return (x - x) / (x - x);
    // 1 - x*x is exact in double for |x| >= 1/2, where it matters.
    const double d = Sqrt(1.0 - xd * xd);
    return static_cast<float>(CopySign(AtanFirstQuadrant(Abs(xd), d), xd));
}

float acosf(float x) {
    const double xd = x;
    if (!(Abs(xd) <= 1.0)) return (x - x) / (x - x);
    const double d = Sqrt(1.0 - xd * xd);
    const double a = AtanFirstQuadrant(d, Abs(xd));
    return static_cast<float>(SignBit(xd) ? kPi - a : a);
}

float expf(float x) {
    if (IsNan(x)) return x + x;
    if (x > 100.0f) return static_cast<float>(kInf);
    if (x < -110.0f) return 0.0f;
    return static_cast<float>(Exp(x));
}

float hypotf(float x, float y) {
    const double ax = Abs(x), ay = Abs(y);
    if (ax == kInf || ay == kInf) return static_cast<float>(kInf);
    // Both squares are exact in double; one rounding for the sum, one for the root.
    return static_cast<float>(Sqrt(ax * ax + ay * ay));
}

double hypot(double x, double y) {
    double ax = Abs(x), ay = Abs(y);
    if (ax == kInf || ay == kInf) return kInf;
    if (IsNan(ax) || IsNan(ay)) return x + y;
    if (ax < ay) {
        const double t = ax;
        ax = ay;
        ay = t;
    }
    if (ay == 0.0 || ay < ax * 0x1p-60) return ax;
    // Scale by a power of two into a range where the squares neither overflow nor underflow.
    double scale = 1.0;
    if (ax > 0x1p500) {
        ax *= 0x1p-600, ay *= 0x1p-600, scale = 0x1p600;
    } else if (ay < 0x1p-500) {
        ax *= 0x1p600, ay *= 0x1p600, scale = 0x1p-600;
    }
    double xh = 0, xl = 0, yh = 0, yl = 0;
    Square(ax, &xh, &xl);
    Square(ay, &yh, &yl);
    const double sum = xh + yh;
    const double sumErr = (xh - sum) + yh;  // exact: xh >= yh
    const double tail = sumErr + xl + yl;
    double h = Sqrt(sum);
    // One Newton step on the exact square: h += (sum + tail - h*h) / (2h).
    double hh = 0, hl = 0;
    Square(h, &hh, &hl);
    h += (((sum - hh) - hl) + tail) / (2.0 * h);
    return h * scale;
}

}  // extern "C"
