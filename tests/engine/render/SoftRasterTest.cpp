// SoftRaster's copies and fills: a copy gives the pixels SDL's software renderer draws for the same
// picture, mods and blend mode; a fill keeps its integer arithmetic at any length and start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/SoftRaster.h"

namespace engine {
namespace {

// Random pixels of the surface's layout, in runs of clear, solid and in-between alpha (text and
// cut-out pictures have all three, and whole blocks of the first two).
void Scribble(SDL_Surface* s, std::mt19937& rng) {
    // Pixels are written as one unbroken array of w * h, so the surface must have no padding at
    // the row ends. That holds for the 32-bit surfaces passed here, whose pitch is four bytes per
    // pixel.
    auto* px = static_cast<uint32_t*>(s->pixels);
    uint32_t alpha = 0;
    for (int i = 0; i < s->w * s->h; ++i) {
        // Alpha carries over from the previous pixel four times in five, which forms the runs. A
        // redraw gives 0, 255 or a value from the full range, each about a third of the time.
        if (rng() % 5 == 0) alpha = rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 256;
        // Alpha sits in the top byte in both ARGB8888 and ABGR8888, so the same packing serves
        // either layout.
        px[i] = (alpha << 24) | (rng() & 0xFFFFFFu);
    }
}

// Counts differing pixels over a's size, comparing all 32 bits, alpha included. Rows are stepped
// by each surface's own pitch, so the pitches may differ, but b must be at least as large as a.
int Wrong(const SDL_Surface* a, const SDL_Surface* b) {
    int wrong = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            wrong += static_cast<const uint32_t*>(a->pixels)[y * a->pitch / 4 + x] !=
                     static_cast<const uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
    return wrong;
}

TEST(SoftRasterBlit, CopiesThePixelsOfSdlsSoftwareCopy) {
    constexpr uint32_t kTarget = SDL_PIXELFORMAT_ARGB8888, kTexture = SDL_PIXELFORMAT_ABGR8888;
    // The layout is that of the picture handed to Blit; the targets are ARGB8888 in every case. A
    // mod of 255 leaves a channel unchanged, so the 254 rows catch a shortcut for unmodified
    // copies that is taken too early.
    struct Case {
        const char* what;
        SDL_Color mod;
        bool blend;
        uint32_t layout;
    } cases[] = {
        {"blend", {255, 255, 255, 255}, true, kTarget},
        {"blend, colour mod", {200, 90, 17, 255}, true, kTarget},
        {"blend, alpha mod", {255, 255, 255, 140}, true, kTarget},
        {"blend, both mods", {30, 250, 128, 77}, true, kTarget},
        {"blend, one channel a step below full", {255, 255, 254, 255}, true, kTarget},
        {"blend, alpha a step below full, texture layout", {255, 255, 255, 254}, true, kTexture},
        {"blend, both mods, texture layout", {90, 200, 255, 31}, true, kTexture},
        {"replace", {255, 255, 255, 255}, false, kTarget},
        {"replace, colour and alpha mod", {10, 128, 255, 99}, false, kTarget},
        {"replace, texture layout", {255, 255, 255, 255}, false, kTexture},
    };
    constexpr int kW = 80, kH = 40, kTw = 61, kTh = 23;
    // The fixed seed makes each run draw the same pictures and rectangles, so a failing round can
    // be repeated.
    std::mt19937 rng(5);
    for (const Case& c : cases)
        for (int round = 0; round < 6; ++round) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kTw, kTh, 32, c.layout);
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kTarget);
            SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kTarget);
            Scribble(picture, rng);
            Scribble(sdl, rng);
            // Both targets must start out identical, since blending and the pixels outside the
            // clip keep what was there before.
            std::memcpy(ours->pixels, sdl->pixels, static_cast<size_t>(sdl->pitch) * kH);
            // Most of the picture, anywhere (also hanging off the target), inside most of it.
            auto in = [&](int lo, int hi) {
                // Both ends are included, and hi must not be below lo.
                return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1));
            };
            SDL_Rect from{in(0, 9), in(0, 5), 0, 0};
            // The size is drawn after the corner because its upper limit depends on it: with
            // from.x = 9 the width is 30 to 52, so the source never leaves the picture.
            from.w = in(kTw / 2, kTw - from.x), from.h = in(kTh / 2, kTh - from.y);
            const int x = in(-8, kW - from.w + 8), y = in(-8, kH - from.h + 8);
            // The clip can itself begin at a negative position or reach past the target's edge, so
            // Blit must also limit it to the surface.
            const SDL_Rect clip{in(-4, 9), in(-4, 5), in(kW / 2, kW), in(kH / 2, kH)};
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
            SDL_Texture* t = SDL_CreateTexture(r, kTarget, SDL_TEXTUREACCESS_STREAMING, kTw, kTh);
            void* px = nullptr;
            int pitch = 0;
            ASSERT_EQ(SDL_LockTexture(t, nullptr, &px, &pitch), 0);
            // SDL's texture is ARGB8888 whatever the case's layout, so an ABGR8888 picture is
            // converted here while Blit reads it directly.
            SDL_ConvertPixels(kTw, kTh, c.layout, picture->pixels, picture->pitch, kTarget, px, pitch);
            SDL_UnlockTexture(t);
            SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(t, c.mod.a);
            SDL_RenderSetClipRect(r, &clip);
            // Same size as the source, so SDL does no scaling.
            const SDL_Rect to{x, y, from.w, from.h};
            SDL_RenderCopy(r, t, &from, &to);
            // SDL may queue render commands; without the flush the surface could still lack the
            // copy when it is compared.
            SDL_RenderFlush(r);

            ASSERT_TRUE(SoftRaster::Blit(ours, clip, picture, from, x, y, c.mod, c.blend));
            EXPECT_EQ(Wrong(sdl, ours), 0) << c.what << ", round " << round;
            // This also frees the renderer's texture, and it comes before the surface the renderer
            // draws on is freed.
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(picture);
            SDL_FreeSurface(sdl);
            SDL_FreeSurface(ours);
        }
}

// Blended fills: each channel (c * a + d * (255 - a)) / 255, alpha a + da * (255 - a) / 255, at
// every start and length (several pixels a step, the rest one by one).
TEST(SoftRasterFill, BlendsEveryPixelExactlyAtAnyLengthAndStart) {
    std::mt19937 rng(9);
    const SDL_Color colours[] = {{255, 255, 255, 255}, {17, 200, 90, 1}, {0, 0, 0, 77}, {250, 3, 128, 254}};
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 24, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* dp = static_cast<uint32_t*>(dst->pixels);
    const int stride = dst->pitch / 4;
    for (const SDL_Color& c : colours)
        for (int x0 = 0; x0 < 5; ++x0)
            for (int len : {1, 3, 4, 5, 8, 13}) {
                for (int i = 0; i < stride * 3; ++i) dp[i] = rng();
                const std::vector<uint32_t> before(dp, dp + stride * 3);
                // The clip spans the whole surface and the longest fill ends at x = 17, so nothing
                // is cut off here.
                const SDL_Rect clip{0, 0, 24, 3};
                // The rectangle is given by its corners, with right and bottom excluded: from y 1
                // to 2 fills row 1 only.
                ASSERT_TRUE(SoftRaster::FillRect(dst, clip, static_cast<float>(x0), 1,
                                                 static_cast<float>(x0 + len), 2, c));
                int wrong = 0;
                // The rows above and below and the pixels beside the span are checked too, so a
                // write outside the fill counts as wrong.
                for (int i = 0; i < stride * 3; ++i) {
                    const int x = i % stride, y = i / stride;
                    uint32_t expect = before[i];
                    if (y == 1 && x >= x0 && x < x0 + len) {
                        const uint32_t d = before[i], a = c.a, k = 255 - a;
                        // Colour channels divide the whole sum, while alpha divides only the
                        // target's share. For colour {17, 200, 90, 1} over red 100 and alpha 200,
                        // red is (17 + 25400) / 255 = 99 and alpha is 1 + 50800 / 255 = 200, both
                        // rounded down.
                        expect = ((a + (d >> 24) * k / 255) << 24) |
                                 ((c.r * a + ((d >> 16) & 0xFF) * k) / 255 << 16) |
                                 ((c.g * a + ((d >> 8) & 0xFF) * k) / 255 << 8) |
                                 ((c.b * a + (d & 0xFF) * k) / 255);
                    }
                    wrong += dp[i] != expect;
                }
                EXPECT_EQ(wrong, 0) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << ","
                                    << int(c.a) << " start " << x0 << " length " << len;
            }
    SDL_FreeSurface(dst);
}

}  // namespace
}  // namespace engine
