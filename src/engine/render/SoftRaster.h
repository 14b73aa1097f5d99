// SoftRaster: textured, vertex-coloured, alpha-blended triangles drawn straight into a 32-bit
// software surface. SDL's own software geometry path makes a temporary surface per triangle;
// this one walks the pixels once, so mesh-heavy frames stay cheap headless.
#pragma once

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Vertex;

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
};

}  // namespace engine
