// SoftRaster: textured, vertex-coloured, alpha-blended triangles drawn straight into a 32-bit
// software surface. SDL's own software geometry path makes a temporary surface per triangle;
// this one walks the pixels once, so mesh-heavy frames stay cheap headless.
#pragma once

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Color;

namespace engine {

class SoftRaster {
public:
    // True when both surfaces have layouts this rasteriser handles (target ARGB8888, texture
    // ABGR8888); otherwise the caller draws through SDL.
    static bool Supports(const SDL_Surface* target, const SDL_Surface* texture);
    // Triangles given by indices into vertices (screen pixels, texture coordinates 0..1 with
    // v down), nearest texel, inside clip.
    static void DrawTriangles(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* vertices,
                              const int* indices, int indexCount, const SDL_Surface* texture);
    // w x h pixels of texture layout (ABGR8888) as target layout (ARGB8888): red and blue change
    // places. src may be dst (in place).
    static void ToTargetLayout(const void* src, int srcPitch, void* dst, int dstPitch, int w, int h);
    // The pixels whose centres lie in [x0, x1) x [y0, y1), inside clip, blended with one colour (a
    // target of another layout is left alone and answers false).
    static bool FillRect(SDL_Surface* target, const SDL_Rect& clip, float x0, float y0, float x1, float y1,
                         const SDL_Color& color);
    // The part from of a picture (target or texture layout) copied 1:1 with its top-left pixel at
    // (x, y), inside clip, each channel times mod's (c * m / 255), over the target (blend) or
    // replacing it. The arithmetic is that of SDL's software copy of a texture with these colour and
    // alpha mods and blend mode, so both give the same pixels. False (nothing drawn) for a target
    // or a picture of another layout.
    static bool Blit(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* src, const SDL_Rect& from,
                     int x, int y, const SDL_Color& mod, bool blend);
};

}  // namespace engine
