// SoftRaster: edge-function rasterisation with a top-left rule, so triangles sharing an edge
// cover each pixel once (no double blending along the seams of a mesh, and no pixel missed).
// Corners snap to 1/16 px and edge values are doubles: on that grid every edge value is exact,
// so the two triangles of a shared edge see exactly opposite values.
#include "engine/render/SoftRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

struct P {
    float x, y, u, v, r, g, b, a;
};

inline double Edge(const P& a, const P& b, double x, double y) {
    return (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
}

inline float Snap(float v) { return std::round(v * 16) / 16; }

// x / 255 for x in [0, 255 * 255], without a division.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// With the winding made positive, an edge owns the pixels exactly on it when it is a top or a
// left edge.
inline bool OwnsEdge(const P& a, const P& b) {
    float dy = b.y - a.y, dx = b.x - a.x;
    return dy < 0 || (dy == 0 && dx > 0);
}

// Four 8-bit channels spread into 16-bit lanes of one word, so a blend is two multiplies for all
// four; lanes hold at most 255 * 255 + 255, so none carries into the next.
constexpr uint64_t kLaneLow = 0x00FF00FF00FF00FFull;

inline uint64_t SpreadArgb(uint32_t d) {
    return (d & 0xFFu) | (uint64_t(d & 0xFF00u) << 8) | (uint64_t(d & 0xFF0000u) << 16) |
           (uint64_t(d & 0xFF000000u) << 24);
}

// Source over destination with straight alpha: each colour (s * sa + d * (255 - sa)) / 255, alpha
// sa + da * (255 - sa) / 255, truncated as integer division would.
// x holds s * sa + d * (255 - sa) per lane (alpha lane: d's part only); each lane / 255 (exact
// below 255 * 255 + 1), sa added to alpha, packed back to ARGB.
inline uint32_t FinishBlend(uint64_t x, uint32_t sa) {
    x = ((x + 0x0001000100010001ull + ((x >> 8) & kLaneLow)) >> 8) & kLaneLow;
    x += uint64_t(sa) << 48;
    return uint32_t(x & 0xFFu) | uint32_t((x >> 8) & 0xFF00u) | uint32_t((x >> 16) & 0xFF0000u) |
           uint32_t((x >> 24) & 0xFF000000u);
}

inline uint32_t BlendOver(uint32_t d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
    return FinishBlend((sb | (uint64_t(sg) << 16) | (uint64_t(sr) << 32)) * sa + SpreadArgb(d) * (255 - sa),
                       sa);
}

// ABGR texel to ARGB pixel.
inline uint32_t SwapRb(uint32_t t) { return (t & 0xFF00FF00u) | ((t & 0xFFu) << 16) | ((t >> 16) & 0xFFu); }

enum class Shade { Plain, Tint, Gradient };

struct Span {
    uint32_t* row;
    int sx, ex;
    float tu, tv;      // texel coordinates at sx
    int64_t fdu, fdv;  // their steps per pixel, in the fixed point of Walk
    float c[4], dc[4];
};

struct Tex {
    const uint32_t* px;
    int w, h, pitch;
};

inline int ClampInt(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

#if defined(__SSE2__)
// Four pixels of BlendOver at once, the same integer steps per channel: texels (ABGR) times the
// 0..256 multipliers, then source over destination (ARGB). A texel of alpha 0 leaves its pixel as
// it was and one of alpha 255 replaces it, exactly as the one-pixel paths do.
inline __m128i Blend4(__m128i dst, __m128i tex, __m128i mul) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto half = [&](__m128i t, __m128i d) {
        t = _mm_srli_epi16(_mm_mullo_epi16(t, mul), 8);
        // R, G, B, A lanes to the destination's B, G, R, A.
        t = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i sa =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // Every lane stays at or below 255 * 255 + 255: no 16-bit lane overflows.
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_andnot_si128(alphaLane, t), sa),
                                  _mm_mullo_epi16(d, _mm_sub_epi16(c255, sa)));
        x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(x, _mm_and_si128(alphaLane, sa));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(tex, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(tex, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}

// Four ABGR texels to ARGB pixels.
inline __m128i SwapRb4(__m128i t) {
    const __m128i ag = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(t, ag), _mm_or_si128(_mm_slli_epi32(_mm_and_si128(t, low), 16),
                                                           _mm_and_si128(_mm_srli_epi32(t, 16), low)));
}
#endif

// Texel coordinates of a row in 32.32 fixed point: an integer add per pixel (a float add chain
// would bound the row at its latency), and the sums are exact, so the first and the last pixel
// bound every coordinate between them.
struct Walk {
    int64_t u, v, du, dv;
};

constexpr double kFixOne = 4294967296.0;
// Far beyond any texture; keeps the sums of a degenerate triangle from overflowing.
constexpr double kFixLimit = 1 << 24;

inline int64_t ToFix(double x) {
    return static_cast<int64_t>(std::floor(std::clamp(x, -kFixLimit, kFixLimit) * kFixOne));
}

// A texel at a fixed-point coordinate; Clamp keeps it on the texture's edge pixels.
template <bool Clamp>
inline uint32_t Fetch(const Tex& t, int64_t u, int64_t v, int tw1, int th1) {
    int tx = static_cast<int>(u >> 32), ty = static_cast<int>(v >> 32);
    if constexpr (Clamp) tx = ClampInt(tx, tw1), ty = ClampInt(ty, th1);
    return t.px[ty * t.pitch + tx];
}

template <Shade S, bool Clamp>
void DrawRun(const Span& s, Walk w, const Tex& t, int fr, int fg, int fb, int fa) {
    float cr = s.c[0], cg = s.c[1], cb = s.c[2], ca = s.c[3];
    uint32_t* row = s.row;
    const int tw1 = t.w - 1, th1 = t.h - 1;
    int x = s.sx;
#if defined(__SSE2__)
    if constexpr (S != Shade::Gradient) {
        // Texels fetched one by one, blended four at a time. A plain texel is a tint by 256: the
        // same bytes.
        const __m128i mul = S == Shade::Plain ? _mm_set1_epi16(256)
                                              : _mm_set_epi16(static_cast<short>(fa), static_cast<short>(fb),
                                                              static_cast<short>(fg), static_cast<short>(fr),
                                                              static_cast<short>(fa), static_cast<short>(fb),
                                                              static_cast<short>(fg), static_cast<short>(fr));
        auto fetch = [&] {
            const uint32_t texel = Fetch<Clamp>(t, w.u, w.v, tw1, th1);
            w.u += w.du, w.v += w.dv;
            return texel;
        };
        for (; x + 3 <= s.ex; x += 4) {
            const uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
            if (((t0 | t1 | t2 | t3) >> 24) == 0) continue;  // all four clear: nothing to draw
            // Built in registers: four small stores read back as one would stall the load.
            const __m128i tex = _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1),
                                               static_cast<int>(t2), static_cast<int>(t3));
            __m128i* out = reinterpret_cast<__m128i*>(row + x);
            if (S == Shade::Plain && (t0 & t1 & t2 & t3) >> 24 == 0xFF)
                _mm_storeu_si128(out, SwapRb4(tex));
            else
                _mm_storeu_si128(out, Blend4(_mm_loadu_si128(out), tex, mul));
        }
    }
#endif
    for (; x <= s.ex; ++x, w.u += w.du, w.v += w.dv) {
        int mr = fr, mg = fg, mb = fb, ma = fa;
        if constexpr (S == Shade::Gradient) {
            // Interpolation may step a hair outside 0..1; a multiplier stays within 0..256.
            mr = ClampInt(static_cast<int>(cr * 256), 256), mg = ClampInt(static_cast<int>(cg * 256), 256);
            mb = ClampInt(static_cast<int>(cb * 256), 256), ma = ClampInt(static_cast<int>(ca * 256), 256);
            cr += s.dc[0], cg += s.dc[1], cb += s.dc[2], ca += s.dc[3];
        }
        const uint32_t tex = Fetch<Clamp>(t, w.u, w.v, tw1, th1);  // ABGR8888: R in the low byte
        if constexpr (S == Shade::Plain) {
            const uint32_t a = tex >> 24;
            if (a == 0xFF)
                row[x] = SwapRb(tex);
            else if (a != 0)
                row[x] = BlendOver(row[x], tex & 0xFF, (tex >> 8) & 0xFF, (tex >> 16) & 0xFF, a);
            continue;
        }
        const uint32_t sa = ((tex >> 24) * static_cast<uint32_t>(ma)) >> 8;
        if (sa == 0) continue;
        const uint32_t sr = ((tex & 0xFF) * static_cast<uint32_t>(mr)) >> 8;
        const uint32_t sg = (((tex >> 8) & 0xFF) * static_cast<uint32_t>(mg)) >> 8;
        const uint32_t sb = (((tex >> 16) & 0xFF) * static_cast<uint32_t>(mb)) >> 8;
        row[x] = sa >= 255 ? 0xFF000000u | (sr << 16) | (sg << 8) | sb : BlendOver(row[x], sr, sg, sb, sa);
    }
}

// One row of covered pixels. Rows whose coordinates stay on the texture from end to end skip the
// clamps.
template <Shade S>
void DrawSpan(const Span& s, const Tex& t, int fr, int fg, int fb, int fa) {
    const Walk w{ToFix(s.tu), ToFix(s.tv), s.fdu, s.fdv};
    const int64_t n = s.ex - s.sx;
    auto inside = [](int64_t a, int64_t b, int size) {
        return std::min(a, b) >= 0 && (std::max(a, b) >> 32) < size;
    };
    if (inside(w.u, w.u + n * w.du, t.w) && inside(w.v, w.v + n * w.dv, t.h))
        DrawRun<S, false>(s, w, t, fr, fg, fb, fa);
    else
        DrawRun<S, true>(s, w, t, fr, fg, fb, fa);
}

void Triangle(SDL_Surface* dst, const SDL_Rect& clip, P p0, P p1, P p2, const SDL_Surface* tex) {
    double area = Edge(p0, p1, p2.x, p2.y);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p1, p2);
        area = -area;
    }
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    const int x1 = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    const int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    if (x0 > x1 || y0 > y1) return;
    const bool own0 = OwnsEdge(p1, p2), own1 = OwnsEdge(p2, p0), own2 = OwnsEdge(p0, p1);
    const float inv = static_cast<float>(1.0 / area);
    // Edge values change linearly: steps per pixel in x and y.
    const double dx0 = -(double(p2.y) - p1.y), dx1 = -(double(p0.y) - p2.y), dx2 = -(double(p1.y) - p0.y);
    const bool flat = p0.r == p1.r && p1.r == p2.r && p0.g == p1.g && p1.g == p2.g && p0.b == p1.b &&
                      p1.b == p2.b && p0.a == p1.a && p1.a == p2.a;
    // Vertex colour as 0..256 multipliers (256 = unchanged).
    const int fr = static_cast<int>(p0.r * 256), fg = static_cast<int>(p0.g * 256),
              fb = static_cast<int>(p0.b * 256), fa = static_cast<int>(p0.a * 256);
    const Tex t{static_cast<const uint32_t*>(tex->pixels), tex->w, tex->h, tex->pitch / 4};
    const Shade shade = !flat                                              ? Shade::Gradient
                        : fr == 256 && fg == 256 && fb == 256 && fa == 256 ? Shade::Plain
                                                                           : Shade::Tint;
    // Texel coordinates and colours as p2's value plus the barycentric weights of p0 and p1 times the
    // differences, and their steps per pixel along a row.
    const float tu2 = p2.u * t.w, tv2 = p2.v * t.h;
    const float tu02 = p0.u * t.w - tu2, tu12 = p1.u * t.w - tu2, tv02 = p0.v * t.h - tv2,
                tv12 = p1.v * t.h - tv2;
    const float dl0 = static_cast<float>(dx0) * inv, dl1 = static_cast<float>(dx1) * inv;
    const float c2[4] = {p2.r, p2.g, p2.b, p2.a};
    const float c02[4] = {p0.r - p2.r, p0.g - p2.g, p0.b - p2.b, p0.a - p2.a};
    const float c12[4] = {p1.r - p2.r, p1.g - p2.g, p1.b - p2.b, p1.a - p2.a};
    Span s{};
    s.fdu = ToFix(dl0 * tu02 + dl1 * tu12), s.fdv = ToFix(dl0 * tv02 + dl1 * tv12);
    for (int k = 0; k < 4; ++k) s.dc[k] = dl0 * c02[k] + dl1 * c12[k];
    const int dpitch = dst->pitch / 4;
    uint32_t* dpx = static_cast<uint32_t*>(dst->pixels);
    // A pixel is covered when every edge value is positive, or zero on an edge the triangle owns.
    auto covered = [&](double a, double b, double c) {
        return a >= 0 && b >= 0 && c >= 0 && (a != 0 || own0) && (b != 0 || own1) && (c != 0 || own2);
    };
    // Edge values at the first column of the first row, then one exact add per row (on the 1/16
    // grid every sum is exact), and the reciprocal steps that place each row's span.
    const double dy0 = double(p2.x) - p1.x, dy1 = double(p0.x) - p2.x, dy2 = double(p1.x) - p0.x;
    double r0 = Edge(p1, p2, x0 + 0.5, y0 + 0.5), r1 = Edge(p2, p0, x0 + 0.5, y0 + 0.5),
           r2 = Edge(p0, p1, x0 + 0.5, y0 + 0.5);
    const double ds[3] = {dx0, dx1, dx2};
    const double rd[3] = {dx0 != 0 ? 1 / dx0 : 0, dx1 != 0 ? 1 / dx1 : 0, dx2 != 0 ? 1 / dx2 : 0};
    for (int y = y0; y <= y1; ++y, r0 += dy0, r1 += dy1, r2 += dy2) {
        double w0 = r0, w1 = r1, w2 = r2;
        // The row's span from the three edges (a pixel of margin, trimmed exactly below).
        double lo = 0, hi = static_cast<double>(x1 - x0);
        const double ws[3] = {w0, w1, w2};
        for (int e = 0; e < 3; ++e) {
            if (ds[e] > 0)
                lo = std::max(lo, -ws[e] * rd[e] - 1);
            else if (ds[e] < 0)
                hi = std::min(hi, -ws[e] * rd[e] + 1);
            else if (ws[e] < 0)
                hi = -1;
        }
        if (hi < lo) continue;
        int sx = x0 + static_cast<int>(lo), ex = x0 + static_cast<int>(hi);
        w0 += dx0 * (sx - x0);
        w1 += dx1 * (sx - x0);
        w2 += dx2 * (sx - x0);
        // Edge values are exact on the 1/16 grid, so the covered run is found once per row and the
        // pixels inside it need no test.
        while (sx <= ex && !covered(w0, w1, w2)) ++sx, w0 += dx0, w1 += dx1, w2 += dx2;
        while (ex >= sx && !covered(w0 + dx0 * (ex - sx), w1 + dx1 * (ex - sx), w2 + dx2 * (ex - sx))) --ex;
        if (sx > ex) continue;
        // Attributes are linear along the row: their values at the first covered pixel, then one add
        // per pixel (texel coordinates already scaled to the texture).
        const float l0 = static_cast<float>(w0) * inv, l1 = static_cast<float>(w1) * inv;
        s.tu = tu2 + l0 * tu02 + l1 * tu12, s.tv = tv2 + l0 * tv02 + l1 * tv12;
        for (int k = 0; k < 4; ++k) s.c[k] = flat ? 0 : c2[k] + l0 * c02[k] + l1 * c12[k];
        s.row = dpx + static_cast<size_t>(y) * dpitch;
        s.sx = sx, s.ex = ex;
        switch (shade) {
            case Shade::Plain:
                DrawSpan<Shade::Plain>(s, t, fr, fg, fb, fa);
                break;
            case Shade::Tint:
                DrawSpan<Shade::Tint>(s, t, fr, fg, fb, fa);
                break;
            case Shade::Gradient:
                DrawSpan<Shade::Gradient>(s, t, fr, fg, fb, fa);
                break;
        }
    }
}

}  // namespace

bool SoftRaster::Supports(const SDL_Surface* target, const SDL_Surface* texture) {
    return target && texture && target->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           texture->format->format == SDL_PIXELFORMAT_ABGR8888 && texture->w > 0 && texture->h > 0;
}

void SoftRaster::DrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* v, const int* idx,
                               int n, const SDL_Surface* texture) {
    SDL_Rect c = clip;
    SDL_Rect full{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&c, &full, &c)) return;
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    for (int i = 0; i + 2 < n; i += 3) {
        P p[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& s = v[idx[i + k]];
            p[k] = {Snap(s.position.x), Snap(s.position.y), s.tex_coord.x,      s.tex_coord.y,
                    s.color.r / 255.0f, s.color.g / 255.0f, s.color.b / 255.0f, s.color.a / 255.0f};
        }
        Triangle(target, c, p[0], p[1], p[2], texture);
    }
    if (locked) SDL_UnlockSurface(target);
}

void SoftRaster::ToTargetLayout(const void* src, int srcPitch, void* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const auto* in =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src) + size_t(y) * srcPitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + size_t(y) * dstPitch);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 3 < w; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             SwapRb4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x))));
#endif
        for (; x < w; ++x) out[x] = SwapRb(in[x]);
    }
}

namespace {

#if defined(__SSE2__)
// x / 255 in each 16-bit lane, exact for x up to 255 * 255.
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
#endif

// One pixel (ARGB) of a copy: the channels times the mods when any is below 255, then over d (or in
// its place). Unmodulated, a partly clear pixel takes each share as (c * a) >> 8 and clear and
// solid pixels stay exact; modulated, every step divides by 255.
template <bool Mod, bool Blend>
inline uint32_t CopyPixel(uint32_t s, uint32_t d, const uint32_t m[4]) {
    uint32_t c[4] = {s & 0xFF, (s >> 8) & 0xFF, (s >> 16) & 0xFF, s >> 24};
    if constexpr (Mod)
        for (int k = 0; k < 4; ++k) c[k] = Div255(c[k] * m[k]);
    if constexpr (Blend) {
        const uint32_t a = c[3], k = 255 - a;
        if constexpr (!Mod) {
            if (a == 0) return d;
            if (a == 255) return s;
        }
        const uint32_t dc[4] = {d & 0xFF, (d >> 8) & 0xFF, (d >> 16) & 0xFF, d >> 24};
        for (int i = 0; i < 4; ++i) {
            const uint32_t sc = i == 3 ? 255 : c[i];
            c[i] = Mod ? Div255(sc * a) + Div255(dc[i] * k) : ((sc * a) >> 8) + ((dc[i] * k) >> 8);
        }
    }
    return c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24);
}

#if defined(__SSE2__)
// Four pixels of CopyPixel; m holds the mods in the lanes of two pixels (B, G, R, A each).
template <bool Mod, bool Blend>
inline __m128i CopyPixels4(__m128i s, __m128i d, __m128i m) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto half = [&](__m128i s16, __m128i d16) {
        if constexpr (Mod) s16 = Div255x8(_mm_mullo_epi16(s16, m));
        if constexpr (!Blend) return s16;
        const __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // The alpha lane blends 255 (its own share is a * 255 / 255 = a).
        const __m128i sc = _mm_or_si128(_mm_andnot_si128(alphaLane, s16), _mm_and_si128(alphaLane, c255));
        // Products stay at or below 255 * 255: no 16-bit lane overflows.
        const __m128i x = _mm_mullo_epi16(sc, a), y = _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a));
        if constexpr (Mod) return _mm_add_epi16(Div255x8(x), Div255x8(y));
        return _mm_add_epi16(_mm_srli_epi16(x, 8), _mm_srli_epi16(y, 8));
    };
    __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                   half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    if constexpr (Blend && !Mod) {
        // Clear pixels keep the target's, solid ones are the source's.
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
        out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
        out = _mm_or_si128(_mm_andnot_si128(solid, out), _mm_and_si128(solid, s));
    }
    return out;
}
#endif

// ABGR to ARGB when Swap, else as it is.
template <bool Swap>
inline uint32_t ToArgb(uint32_t p) {
    if constexpr (Swap) return SwapRb(p);
    return p;
}

template <bool Swap, bool Mod, bool Blend>
void CopyRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h,
              const uint32_t m[4]) {
#if defined(__SSE2__)
    const __m128i m16 =
        _mm_set_epi16(static_cast<short>(m[3]), static_cast<short>(m[2]), static_cast<short>(m[1]),
                      static_cast<short>(m[0]), static_cast<short>(m[3]), static_cast<short>(m[2]),
                      static_cast<short>(m[1]), static_cast<short>(m[0]));
#endif
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        const auto* in = reinterpret_cast<const uint32_t*>(src);
        auto* out = reinterpret_cast<uint32_t*>(dst);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            if constexpr (Swap) s = SwapRb4(s);
            __m128i* o = reinterpret_cast<__m128i*>(out + x);
            if constexpr (Blend) {
                // Four clear pixels leave the target as it is (modulated or not); four solid
                // unmodulated ones replace it.
                const __m128i a = _mm_srli_epi32(s, 24);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
                if (!Mod && _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
                    _mm_storeu_si128(o, s);
                    continue;
                }
                _mm_storeu_si128(o, CopyPixels4<Mod, Blend>(s, _mm_loadu_si128(o), m16));
            } else {
                _mm_storeu_si128(o, CopyPixels4<Mod, Blend>(s, s, m16));
            }
        }
#endif
        for (; x < w; ++x) out[x] = CopyPixel<Mod, Blend>(ToArgb<Swap>(in[x]), out[x], m);
    }
}

}  // namespace

bool SoftRaster::Blit(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* src, const SDL_Rect& from,
                      int x, int y, const SDL_Color& mod, bool blend) {
    if (!target || !src || target->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const uint32_t format = src->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
    SDL_Rect part{0, 0, src->w, src->h};
    if (!SDL_IntersectRect(&part, &from, &part)) return true;
    // The picture's part where it lands, cut to the clip and the target.
    SDL_Rect at{x + part.x - from.x, y + part.y - from.y, part.w, part.h};
    SDL_Rect full{0, 0, target->w, target->h}, c = clip;
    if (!SDL_IntersectRect(&c, &full, &c) || !SDL_IntersectRect(&at, &c, &at)) return true;
    const int sx = part.x + at.x - (x + part.x - from.x), sy = part.y + at.y - (y + part.y - from.y);
    const bool swap = format == SDL_PIXELFORMAT_ABGR8888;
    const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    const uint32_t m[4] = {mod.b, mod.g, mod.r, mod.a};
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    const auto* in = static_cast<const uint8_t*>(src->pixels) + static_cast<size_t>(sy) * src->pitch + sx * 4;
    auto* out = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(at.y) * target->pitch + at.x * 4;
    const int sp = src->pitch, dp = target->pitch;
    // One loop per case, so no row tests what the copy is.
    using Rows = void (*)(const uint8_t*, int, uint8_t*, int, int, int, const uint32_t*);
    static constexpr Rows kRows[2][2][2] = {{{CopyRows<false, false, false>, CopyRows<false, false, true>},
                                             {CopyRows<false, true, false>, CopyRows<false, true, true>}},
                                            {{CopyRows<true, false, false>, CopyRows<true, false, true>},
                                             {CopyRows<true, true, false>, CopyRows<true, true, true>}}};
    if (!swap && !modulated && !blend) {
        for (int row = 0; row < at.h; ++row)
            std::memcpy(out + static_cast<size_t>(row) * dp, in + static_cast<size_t>(row) * sp,
                        static_cast<size_t>(at.w) * 4);
    } else {
        kRows[swap][modulated][blend](in, sp, out, dp, at.w, at.h, m);
    }
    if (locked) SDL_UnlockSurface(target);
    return true;
}

bool SoftRaster::FillRect(SDL_Surface* target, const SDL_Rect& clip, float x0, float y0, float x1, float y1,
                          const SDL_Color& color) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect c = clip;
    SDL_Rect full{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&c, &full, &c)) return true;
    const int px0 = std::max(c.x, static_cast<int>(std::lround(x0)));
    const int px1 = std::min(c.x + c.w, static_cast<int>(std::lround(x1)));
    const int py0 = std::max(c.y, static_cast<int>(std::lround(y0)));
    const int py1 = std::min(c.y + c.h, static_cast<int>(std::lround(y1)));
    if (px0 >= px1 || py0 >= py1 || color.a == 0) return true;
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    const int dpitch = target->pitch / 4;
    uint32_t* dpx = static_cast<uint32_t*>(target->pixels);
    const uint32_t sa = color.a, k = 255 - sa;
    // The source's share of each channel once per fill; per pixel only the destination's is added.
    const uint32_t sr = color.r * sa, sg = color.g * sa, sb = color.b * sa;
    const uint32_t solid = 0xFF000000u | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    for (int y = py0; y < py1; ++y) {
        uint32_t* row = dpx + static_cast<size_t>(y) * dpitch;
        if (sa == 255) {
            std::fill(row + px0, row + px1, solid);
            continue;
        }
        int x = px0;
#if defined(__SSE2__)
        // Four pixels a step, the same integer arithmetic in 16-bit lanes (the alpha lane as
        // (255 * sa + da * k) / 255, which is sa + da * k / 255).
        const __m128i share =
            _mm_set_epi16(static_cast<short>(255 * sa), static_cast<short>(sr), static_cast<short>(sg),
                          static_cast<short>(sb), static_cast<short>(255 * sa), static_cast<short>(sr),
                          static_cast<short>(sg), static_cast<short>(sb));
        const __m128i kk = _mm_set1_epi16(static_cast<short>(k)), zero = _mm_setzero_si128();
        for (; x + 4 <= px1; x += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(row + x);
            const __m128i d = _mm_loadu_si128(p);
            const __m128i lo =
                Div255x8(_mm_add_epi16(share, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), kk)));
            const __m128i hi =
                Div255x8(_mm_add_epi16(share, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), kk)));
            _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < px1; ++x) {
            const uint32_t d = row[x];
            const uint32_t da = (d >> 24) & 0xFF, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            const uint32_t orr = Div255(sr + dr * k), og = Div255(sg + dg * k), ob = Div255(sb + db * k);
            const uint32_t oa = sa + Div255(da * k);
            row[x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
        }
    }
    if (locked) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
