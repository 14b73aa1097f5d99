// pf-picture-diff: compares two PNG pictures of one size drawn by different backends. A pixel
// matches when a pixel within one step of it in the other picture is within the colour
// tolerance, so edges that backends round apart pass while a moved or missing object does not.
// Prints the count of unmatched pixels; exit 0 when it is at most --allow, 1 otherwise, 2 on errors.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

bool Load(const char* file, Picture& p) {
    SDL_Surface* s = IMG_Load(file);
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y)
        std::copy_n(static_cast<uint8_t*>(c->pixels) + y * c->pitch, p.w * 4,
                    &p.rgba[static_cast<size_t>(y) * p.w * 4]);
    SDL_FreeSurface(c);
    return true;
}

// Pixels of a with nothing close in b around them.
size_t Unmatched(const Picture& a, const Picture& b, int tolerance) {
    size_t n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const uint8_t* p = a.At(x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= b.w || yy >= b.h) continue;
                    const uint8_t* q = b.At(xx, yy);
                    found = std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance &&
                            std::abs(p[2] - q[2]) <= tolerance;
                }
            n += !found;
        }
    return n;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: pf-picture-diff A.png B.png [--allow PIXELS] [--tolerance LEVELS]\n", stderr);
        return 2;
    }
    long allow = 0, tolerance = 32;
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--allow") allow = std::strtol(argv[i + 1], nullptr, 10);
        if (a == "--tolerance") tolerance = std::strtol(argv[i + 1], nullptr, 10);
    }
    Picture a, b;
    if (!Load(argv[1], a) || !Load(argv[2], b)) {
        std::fprintf(stderr, "pf-picture-diff: cannot read %s or %s: %s\n", argv[1], argv[2], SDL_GetError());
        return 2;
    }
    if (a.w != b.w || a.h != b.h) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.w, a.h, b.w, b.h);
        return 1;
    }
    size_t n = std::max(Unmatched(a, b, int(tolerance)), Unmatched(b, a, int(tolerance)));
    std::printf("%zu of %d pixels differ\n", n, a.w * a.h);
    return n <= static_cast<size_t>(allow) ? 0 : 1;
}
