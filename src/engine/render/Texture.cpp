// Texture: surface ownership and per-renderer GPU copies.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>

#include "base/Log.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/SoftRaster.h"

namespace engine {

namespace {
// Every live texture, so a dying SDL renderer can drop its copies from all of them.
std::set<Texture*>& LiveTextures() {
    static std::set<Texture*> live;
    return live;
}

int refusedPictures = 0;
uint64_t drawFrame = 0;

// SDL's software renderer draws onto our ARGB8888 surfaces: a texture of that layout blits as a copy
// or a same-layout blend, where our ABGR8888 would be converted pixel by pixel on every draw.
bool SoftwareTarget(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A w x h texture of r in the given layout whose pixels fill(pixels, pitch) writes in place: no
// picture-sized go-between. nullptr when it cannot be made.
template <class Fill>
SDL_Texture* FilledTexture(SDL_Renderer* r, uint32_t format, int w, int h, Fill fill) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* px = nullptr;
    int pitch = 0;
    bool ok = t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0;
    if (ok) {
        ok = fill(px, pitch);
        SDL_UnlockTexture(t);
    }
    if (!ok && t) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

// A texture of s for r, in the layout r draws fastest.
SDL_Texture* TextureOf(SDL_Renderer* r, SDL_Surface* s) {
    if (SoftwareTarget(r) && s->format->format == SDL_PIXELFORMAT_ABGR8888)
        if (SDL_Texture* t = FilledTexture(r, SDL_PIXELFORMAT_ARGB8888, s->w, s->h, [&](void* px, int pitch) {
                SoftRaster::ToTargetLayout(s->pixels, s->pitch, px, pitch, s->w, s->h);
                return true;
            }))
            return t;
    return SDL_CreateTextureFromSurface(r, s);
}

// A copy of src stretched to w x h for r. Where r takes src's layout (or, in software, the same
// bytes with red and blue swapped), the stretch writes straight into the texture's pixels;
// otherwise through a surface.
SDL_Texture* StretchedCopy(SDL_Renderer* r, SDL_Surface* src, int w, int h) {
    const uint32_t format = src->format->format;
    const bool swap = SoftwareTarget(r) && format == SDL_PIXELFORMAT_ABGR8888;
    SDL_RendererInfo info{};
    bool direct = swap;
    if (!swap && SDL_GetRendererInfo(r, &info) == 0)
        for (uint32_t i = 0; i < info.num_texture_formats; ++i)
            direct = direct || info.texture_formats[i] == format;
    SDL_Texture* t = nullptr;
    if (direct) {
        t = FilledTexture(
            r, swap ? uint32_t{SDL_PIXELFORMAT_ARGB8888} : format, w, h, [&](void* px, int pitch) {
                SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, pitch, format);
                const bool ok = view && SDL_SoftStretchLinear(src, nullptr, view, nullptr) == 0;
                if (view) SDL_FreeSurface(view);
                if (ok && swap) SoftRaster::ToTargetLayout(px, pitch, px, pitch, w, h);
                return ok;
            });
    } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {
        if (SDL_SoftStretchLinear(src, nullptr, s, nullptr) == 0) t = TextureOf(r, s);
        SDL_FreeSurface(s);
    }
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// src stretched to w x h as a surface of a software target's layout (ARGB8888): the same pixels
// StretchedCopy gives a software renderer. nullptr when it cannot be made.
SDL_Surface* StretchedPixels(SDL_Surface* src, int w, int h) {
    if (src->format->format != SDL_PIXELFORMAT_ABGR8888) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Stretched in the picture's own layout, then red and blue swapped in place.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, w, h, 32, out->pitch, SDL_PIXELFORMAT_ABGR8888);
    const bool ok = view && SDL_SoftStretchLinear(src, nullptr, view, nullptr) == 0;
    if (view) SDL_FreeSurface(view);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    SoftRaster::ToTargetLayout(out->pixels, out->pitch, out->pixels, out->pitch, w, h);
    return out;
}

bool WithinLimit(const std::string& file, uint64_t w, uint64_t h) {
    if (w <= Texture::kMaxSide && h <= Texture::kMaxSide) return true;
    ++refusedPictures;
    Log::Error("picture " + file + " is " + std::to_string(w) + "x" + std::to_string(h) +
               ", larger than the limit of " + std::to_string(Texture::kMaxSide) + "x" +
               std::to_string(Texture::kMaxSide) + "; not loaded");
    return false;
}

}  // namespace

Texture::Texture(SDL_Surface* s, std::string n) : name(std::move(n)) {
    Adopt(s);
    if (surface) {
        width = surface->w;
        height = surface->h;
    }
    LiveTextures().insert(this);
}

Texture::Texture(std::string file, int w, int h, std::string n)
    : pendingFile(file), sourceFile(std::move(file)), name(std::move(n)), width(w), height(h) {
    LiveTextures().insert(this);
}

void Texture::Adopt(SDL_Surface* s) const {
    if (!s) return;
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888) {
        surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
    } else {
        surface = s;
    }
}

void Texture::Decode() const {
    if (pendingFile.empty()) return;
    std::string file;
    file.swap(pendingFile);
    SDL_Surface* s = IMG_Load(file.c_str());
    Adopt(s);
    // The size promised by the header stands; a picture that is not that size draws as empty.
    if (!surface || surface->w != width || surface->h != height) {
        Log::Error("picture " + file + " cannot be decoded");
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

SDL_Surface* Texture::GetSurface() const {
    drawnIn = drawFrame;
    Decode();
    return surface;
}

bool Texture::IsOpaque() const {
    if (opaque < 0) {
        const SDL_Surface* s = GetSurface();
        bool all = s != nullptr;
        for (int y = 0; all && y < s->h; ++y) {
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) all = all && (row[x] >> 24) == 0xFF;  // ABGR8888: A high
        }
        opaque = all ? 1 : 0;
    }
    return opaque == 1;
}

Texture::~Texture() {
    LiveTextures().erase(this);
    for (auto& [r, t] : copies) SDL_DestroyTexture(t);
    for (auto& [r, list] : scaled)
        for (auto& t : list) Free(t);
    if (surface) SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string n) {
    // Every format is held to the limit by its header, before any pixels are decoded.
    const PictureSize size = PictureHeader::Read(file);
    if (!size.known) {
        std::error_code ec;
        Log::Error("picture '" + file + "' cannot be read: " +
                   (std::filesystem::exists(file, ec)
                        ? "its header gives no size (a format not known here, or cut short)"
                        : "no such file"));
        return nullptr;
    }
    if (!WithinLimit(file, size.width, size.height)) return nullptr;
    if (std::string_view(size.format) == "PNG")  // decoded later, on first use
        return std::shared_ptr<Texture>(new Texture(file, static_cast<int>(size.width),
                                                    static_cast<int>(size.height),
                                                    n.empty() ? file : std::move(n)));
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        Log::Error("picture '" + file + "' cannot be read: " + IMG_GetError());
        return nullptr;
    }
    if (!WithinLimit(file, static_cast<uint64_t>(s->w), static_cast<uint64_t>(s->h))) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_shared<Texture>(s, n.empty() ? file : std::move(n));
}

int Texture::GetOversizeCount() { return refusedPictures; }

std::shared_ptr<Texture> Texture::MakeSolid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
    return std::make_shared<Texture>(s, "solid");
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = MakeSolid(4, 4, 255, 255, 255, 255);
    return white;
}

SDL_Texture* Texture::GetFor(SDL_Renderer* r) {
    if (!GetSurface() || !r) return nullptr;
    auto it = copies.find(r);
    if (it != copies.end()) return it->second;
    SDL_Texture* t = TextureOf(r, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    copies[r] = t;
    return t;
}

void Texture::Free(Scaled& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

Texture::Scaled* Texture::ScaledEntry(SDL_Renderer* r, int w, int h) {
    // A few sizes (the same picture on buttons a pixel apart); but only those drawn in this frame or
    // the last, so the steps of an animated scale do not pile up.
    constexpr size_t kSizesKept = 4;
    if (!r || w <= 0 || h <= 0) return nullptr;
    std::vector<Scaled>& list = scaled[r];
    // A size made before is drawn without the full-size pixels.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].width == w && list[i].height == h) {
            std::rotate(list.begin(), list.begin() + static_cast<long>(i),
                        list.begin() + static_cast<long>(i) + 1);
            list.front().drawnIn = drawFrame;
            return &list.front();
        }
    if (!GetSurface()) return nullptr;
    std::erase_if(list, [](Scaled& e) {
        if (e.drawnIn + 1 >= drawFrame) return false;
        Free(e);
        return true;
    });
    if (list.size() >= kSizesKept) {
        Free(list.back());
        list.pop_back();
    }
    Scaled sc;
    sc.drawnIn = drawFrame;
    sc.width = w;
    sc.height = h;
    list.insert(list.begin(), sc);
    return &list.front();
}

SDL_Texture* Texture::GetScaledFor(SDL_Renderer* r, int w, int h) {
    Scaled* e = ScaledEntry(r, w, h);
    if (!e) return nullptr;
    if (!e->texture && GetSurface()) e->texture = StretchedCopy(r, surface, w, h);
    return e->texture;
}

const SDL_Surface* Texture::GetScaledPixelsFor(SDL_Renderer* r, int w, int h) {
    Scaled* e = ScaledEntry(r, w, h);
    if (!e) return nullptr;
    if (!e->pixels && GetSurface()) e->pixels = StretchedPixels(surface, w, h);
    return e->pixels;
}

void Texture::NextDrawFrame() { ++drawFrame; }

uint64_t Texture::LastDrawn() const {
    uint64_t last = drawnIn;
    for (const auto& [r, list] : scaled)
        for (const Scaled& e : list) last = std::max(last, e.drawnIn);
    return last;
}

bool Texture::UnloadIfIdle() {
    if (sourceFile.empty() || !pendingFile.empty() || LastDrawn() + 2 > drawFrame) return false;
    for (auto& [r, t] : copies)
        if (t) SDL_DestroyTexture(t);
    copies.clear();
    for (auto& [r, list] : scaled)
        for (auto& t : list) Free(t);
    scaled.clear();
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    pendingFile = sourceFile;
    opaque = -1;
    return true;
}

bool Texture::DropPixelsIfOnlyScaled() {
    // Small pictures are cheap to keep; half a second unasked keeps a tween's sizes from decoding
    // the file again and again.
    constexpr size_t kLargeBytes = 1 << 20;
    constexpr uint64_t kIdleFrames = 30;
    if (sourceFile.empty() || !pendingFile.empty() || !surface) return false;
    if (static_cast<size_t>(width) * static_cast<size_t>(height) * 4 < kLargeBytes) return false;
    if (drawnIn + kIdleFrames > drawFrame) return false;
    // Not drawn at all: UnloadIfIdle's to free, at a level's end.
    if (LastDrawn() + kIdleFrames <= drawFrame) return false;
    IsOpaque();  // kept: asking again would decode the file
    SDL_FreeSurface(surface);
    surface = nullptr;
    pendingFile = sourceFile;
    return true;
}

void Texture::ForgetRenderer(SDL_Renderer* r) {
    for (Texture* t : LiveTextures()) {
        if (auto sc = t->scaled.find(r); sc != t->scaled.end()) {
            for (auto& e : sc->second) Free(e);
            t->scaled.erase(sc);
        }
        auto it = t->copies.find(r);
        if (it == t->copies.end()) continue;
        // The renderer frees its textures itself when destroyed; destroy now while it still lives.
        if (it->second) SDL_DestroyTexture(it->second);
        t->copies.erase(it);
    }
}

}  // namespace engine
