// Renderer: draw-item collection, sorting and drawing through SDL_RenderGeometry.
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "base/Log.h"
#include "engine/render/SoftRaster.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : (std::isnan(v) ? 0 : v); }

bool SameClip(const std::optional<WorldRect>& a, const std::optional<WorldRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->min == b->min && a->max == b->max);
}

bool Inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w <= 0 || a.h <= 0 ||
           (a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h);
}

// r without hole, as up to four rectangles (the rows above and below, then the sides).
int Subtract(const SDL_Rect& r, const SDL_Rect& hole, SDL_Rect out[4]) {
    SDL_Rect h;
    if (!SDL_IntersectRect(&r, &hole, &h)) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    if (h.y > r.y) out[n++] = {r.x, r.y, r.w, h.y - r.y};
    if (h.y + h.h < r.y + r.h) out[n++] = {r.x, h.y + h.h, r.w, r.y + r.h - h.y - h.h};
    if (h.x > r.x) out[n++] = {r.x, h.y, h.x - r.x, h.h};
    if (h.x + h.w < r.x + r.w) out[n++] = {h.x + h.w, h.y, r.x + r.w - h.x - h.w, h.h};
    return n;
}

bool KeyLess(const DrawKey& a, size_t sa, const DrawKey& b, size_t sb) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // further back first
    return sa < sb;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r, SDL_Surface* s) : sdl(r), surface(s) {
    int w = 0, h = 0;
    if (surface) {
        w = surface->w;
        h = surface->h;
    } else if (sdl) {
        SDL_GetRendererOutputSize(sdl, &w, &h);
    }
    camera.SetScreenSize(w, h);
}

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    auto out = std::unique_ptr<Renderer>(new Renderer(r, s));
    out->lazy = true;
    return out;
}

namespace {

// A renderer that is really the CPU: SDL's own software one, or GL through Mesa's llvmpipe or
// softpipe (or another software rasteriser). Drawing through our own rasteriser is cheaper there.
[[maybe_unused]] bool OnSoftwareDevice(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return false;
    // The renderer's GL context is current after creation.
    using GetString = const unsigned char* (*)(unsigned);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const unsigned char* device = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (!device) return false;
    std::string d(reinterpret_cast<const char*>(device));
    std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast", "swiftshader"})
        if (d.find(soft) != std::string::npos) return true;
    return false;
}

// On desktop Linux a GPU shows as a DRM render node (or NVIDIA's own device): without one, GL
// can only be a software one, known without loading it.
[[maybe_unused]] bool NoGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
    return !std::filesystem::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

}  // namespace

bool Renderer::AttachWindowSurface() {
    SDL_Surface* ws = SDL_GetWindowSurface(window);
    if (!ws) return false;
    const uint32_t f = ws->format->format;
    // XRGB8888 has the rasteriser's layout with the alpha byte unused: draw into its pixels directly.
    SDL_Surface* s = f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888
                         ? SDL_CreateRGBSurfaceWithFormatFrom(ws->pixels, ws->w, ws->h, 32, ws->pitch,
                                                              SDL_PIXELFORMAT_ARGB8888)
                         : SDL_CreateRGBSurfaceWithFormat(0, ws->w, ws->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        if (s) SDL_FreeSurface(s);
        return false;
    }
    if (sdl) {
        Texture::ForgetRenderer(sdl);
        SDL_DestroyRenderer(sdl);
    }
    if (surface) SDL_FreeSurface(surface);
    sdl = r;
    surface = s;
    windowSurface = ws;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    camera.SetScreenSize(s->w, s->h);
    return true;
}

void Renderer::Present() {
    if (!drewLastFrame) return;
    if (!window) {
        if (sdl) SDL_RenderPresent(sdl);
        return;
    }
    // A resized window has a new surface and the old pixels are gone: look again before drawing.
    if (SDL_GetWindowSurface(window) != windowSurface) {
        AttachWindowSurface();
        return;
    }
    if (windowSurface->pixels != surface->pixels) SDL_BlitSurface(surface, nullptr, windowSurface, nullptr);
    SDL_UpdateWindowSurface(window);
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window) {
    if (!window) return nullptr;
#ifdef __EMSCRIPTEN__
    // One canvas, and one that had a GL context gives no 2D one: the browser's renderer stays.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
#else
    // The device is asked on a hidden window of its own, so the game's window never holds a software
    // GL (once loaded, its compiler stays resident: ~50 MB).
    bool softwareOnly = NoGpuDevice();
    if (!softwareOnly)
        if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* pr = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
                softwareOnly = OnSoftwareDevice(pr);
                SDL_DestroyRenderer(pr);
            }
            SDL_DestroyWindow(probe);
        }
    SDL_Renderer* r =
        softwareOnly ? nullptr
                     : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        // The window's own pixels (shared memory on X11), not a texture through a software device.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        auto out = std::unique_ptr<Renderer>(new Renderer(nullptr, nullptr));
        out->window = window;
        if (out->AttachWindowSurface()) {
            Log::Info("drawing through the software rasteriser into the window");
            return out;
        }
        out->window = nullptr;
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
#endif
    if (!r) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr));
}

Renderer::~Renderer() {
    items.clear();
    Texture::ForgetRenderer(sdl);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
}

void Renderer::UpdateOutputSize(int width, int height) {
    dirty = true;
    if (window) {
        // The window's surface is made anew for its new size.
        AttachWindowSurface();
        return;
    }
    if (surface) {
        if (width <= 0 || height <= 0 || (width == surface->w && height == surface->h)) return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
        if (!r) {
            if (s) SDL_FreeSurface(s);
            return;
        }
        Texture::ForgetRenderer(sdl);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        sdl = r;
        surface = s;
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        camera.SetScreenSize(width, height);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    camera.SetScreenSize(w, h);
}

// ---- Submission ------------------------------------------------------------------------------

void Renderer::Submit(const Vertex* v, size_t nv, const int* idx, size_t ni,
                      const std::shared_ptr<Texture>& tex, DrawKey key) {
    if (nv == 0 || ni < 3) return;
    Item it;
    it.key = key;
    it.seq = items.size();
    it.texture = tex;
    it.firstVertex = vertices.size();
    it.vertexCount = nv;
    it.firstIndex = indices.size();
    it.clip = currentClip;
    vertices.insert(vertices.end(), v, v + nv);
    size_t usable = ni - ni % 3;
    for (size_t i = 0; i < usable; ++i) {
        int k = idx[i];
        // A bad index is a programmer error; drop the whole item rather than read out of range.
        if (k < 0 || static_cast<size_t>(k) >= nv) {
            assert(false && "triangle index out of range");
            vertices.resize(it.firstVertex);
            indices.resize(it.firstIndex);
            return;
        }
        indices.push_back(k);
    }
    it.indexCount = usable;
    items.push_back(std::move(it));
    sorted = false;
}

void Renderer::DrawTriangles(std::span<const Vertex> v, std::span<const int> idx,
                             const std::shared_ptr<Texture>& tex, DrawKey key) {
    Submit(v.data(), v.size(), idx.data(), idx.size(), tex, key);
}

void Renderer::DrawQuad(const Vertex (&c)[4], const std::shared_ptr<Texture>& tex, DrawKey key) {
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    Submit(c, 4, kIdx, 6, tex, key);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, float width, Color color, DrawKey key) {
    Vec2 d = (b - a).Normalized();
    if (d == Vec2{}) return;
    Vec2 n{-d.y * width / 2, d.x * width / 2};
    Vertex q[4] = {
        {a + n, color, {0, 1}}, {b + n, color, {1, 1}}, {b - n, color, {1, 0}}, {a - n, color, {0, 0}}};
    DrawQuad(q, nullptr, key);
}

void Renderer::DrawThinLine(Vec2 a, Vec2 b, Color color, DrawKey key) {
    DrawLine(a, b, 1.0f / std::max(0.001f, camera.GetPixelsPerUnit()), color, key);
}

void Renderer::DrawSprite(const Sprite& sprite, const Affine& m, Color color, bool flipX, bool flipY,
                          DrawKey key) {
    Vec2 size = sprite.GetWorldSize();
    float x0 = -sprite.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -sprite.pivot.y * size.y, y1 = y0 + size.y;
    // Flipping mirrors the picture about the object's origin.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    Vec2 uv0 = sprite.GetUvMin(), uv1 = sprite.GetUvMax();
    Vec3 p0 = m.Apply({x0, y0, 0}), p1 = m.Apply({x1, y0, 0}), p2 = m.Apply({x1, y1, 0}),
         p3 = m.Apply({x0, y1, 0});
    Vertex q[4] = {{p0.XY(), color, {uv0.x, uv0.y}},
                   {p1.XY(), color, {uv1.x, uv0.y}},
                   {p2.XY(), color, {uv1.x, uv1.y}},
                   {p3.XY(), color, {uv0.x, uv1.y}}};
    key.depth = m.t.z;
    DrawQuad(q, sprite.texture, key);
}

void Renderer::DrawMesh(const Mesh& mesh, const Affine& m, const Material* material, DrawKey key) {
    if (mesh.vertices.empty() || mesh.triangles.size() < 3) return;
    Color tint = material ? material->GetTint() : Color::White();
    std::vector<Vertex> v(mesh.vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].position = m.Apply(mesh.vertices[i]).XY();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v[i].color = c * tint;
        Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        v[i].uv = material ? material->MapUv(uv) : uv;
    }
    key.depth = m.t.z;
    Submit(v.data(), v.size(), mesh.triangles.data(), mesh.triangles.size(),
           material ? material->mainTexture : nullptr, key);
}

// ---- Immediate mode --------------------------------------------------------------------------

void Renderer::PushMatrix() { matrixStack.push_back(matrixStack.back()); }

void Renderer::PopMatrix() {
    if (matrixStack.size() > 1) matrixStack.pop_back();
}

void Renderer::LoadIdentity() { matrixStack.back() = Affine{}; }

void Renderer::MultMatrix(const Affine& m) { matrixStack.back() = matrixStack.back() * m; }

void Renderer::SetPass(std::shared_ptr<Material> material) { immMaterial = std::move(material); }

void Renderer::Begin(Primitive p) {
    immPrimitive = p;
    immOpen = true;
    immVerts.clear();
    immDepths.clear();
}

void Renderer::AddVertex(float x, float y, float z) {
    if (!immOpen) return;
    Vec3 p = matrixStack.back().Apply({x, y, z});
    Color tint = immMaterial ? immMaterial->GetTint() : Color::White();
    Vec2 uv = immMaterial ? immMaterial->MapUv(immUv) : immUv;
    immVerts.push_back({p.XY(), immColor * tint, uv});
    immDepths.push_back(p.z);
}

void Renderer::End() {
    if (!immOpen) return;
    immOpen = false;
    if (immVerts.empty()) return;
    DrawKey key = immediateKey;
    key.depth = immDepths.front();
    std::shared_ptr<Texture> tex = immMaterial ? immMaterial->mainTexture : nullptr;
    std::vector<int> idx;
    switch (immPrimitive) {
        case Primitive::Triangles:
            for (size_t i = 0; i + 2 < immVerts.size(); i += 3)
                idx.insert(idx.end(), {int(i), int(i + 1), int(i + 2)});
            Submit(immVerts.data(), immVerts.size(), idx.data(), idx.size(), tex, key);
            break;
        case Primitive::Quads:
            for (size_t i = 0; i + 3 < immVerts.size(); i += 4)
                idx.insert(idx.end(), {int(i), int(i + 1), int(i + 2), int(i), int(i + 2), int(i + 3)});
            Submit(immVerts.data(), immVerts.size(), idx.data(), idx.size(), tex, key);
            break;
        case Primitive::Lines: {
            // Hairlines: each pair becomes a quad one screen pixel wide, coloured per end.
            float w = 0.5f / std::max(0.001f, camera.GetPixelsPerUnit());
            std::vector<Vertex> q;
            for (size_t i = 0; i + 1 < immVerts.size(); i += 2) {
                const Vertex& a = immVerts[i];
                const Vertex& b = immVerts[i + 1];
                Vec2 d = (b.position - a.position).Normalized();
                if (d == Vec2{}) continue;
                Vec2 n{-d.y * w, d.x * w};
                int base = static_cast<int>(q.size());
                q.push_back({a.position + n, a.color, a.uv});
                q.push_back({b.position + n, b.color, b.uv});
                q.push_back({b.position - n, b.color, b.uv});
                q.push_back({a.position - n, a.color, a.uv});
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            Submit(q.data(), q.size(), idx.data(), idx.size(), tex, key);
            break;
        }
    }
}

// ---- Frame -----------------------------------------------------------------------------------

void Renderer::BeginFrame() {
    items.clear();
    vertices.clear();
    indices.clear();
    currentClip.reset();
    matrixStack.assign(1, Affine{});
    immOpen = false;
    sorted = true;
}

void Renderer::Render(Scene& scene) {
    BeginFrame();
    scene.RunRender(*this);
    Flush();
}

size_t Renderer::GetTriangleCount() const {
    size_t n = 0;
    for (const Item& it : items) n += it.indexCount / 3;
    return n;
}

void Renderer::Flush() {
    if (!sorted) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return KeyLess(a.key, a.seq, b.key, b.seq); });
        sorted = true;
    }
    if (lazy) {
        pending = true;
        return;
    }
    pending = false;
    const bool forWindow = !IsSoftware();
    if (forWindow && !dirty && SameAsDrawn()) {
        drewLastFrame = false;
        return;
    }
    DrawItems(sdl, camera, surface);
    if (surface) SDL_RenderFlush(sdl);
    drewLastFrame = true;
    if (!forWindow) return;
    dirty = false;
    drawn.items = items;
    drawn.vertices = vertices;
    drawn.indices = indices;
    drawn.cameraPosition = camera.position;
    drawn.width = camera.GetScreenWidth();
    drawn.height = camera.GetScreenHeight();
    drawn.clear = clearColor;
    drawn.bar = barColor;
}

bool Renderer::SameAsDrawn() const {
    const Drawn& d = drawn;
    if (d.items.size() != items.size() || d.vertices.size() != vertices.size() ||
        d.indices.size() != indices.size() || !(d.cameraPosition == camera.position) ||
        d.width != camera.GetScreenWidth() || d.height != camera.GetScreenHeight() ||
        std::memcmp(&d.clear, &clearColor, sizeof(Color)) != 0 ||
        std::memcmp(&d.bar, &barColor, sizeof(Color)) != 0)
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &a = items[i], &b = d.items[i];
        if (a.texture != b.texture || !SameClip(a.clip, b.clip) || a.firstVertex != b.firstVertex ||
            a.vertexCount != b.vertexCount || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
            return false;
    }
    // Bytes, not values: a NaN or a negative zero only ever costs a redraw.
    return (vertices.empty() ||
            std::memcmp(d.vertices.data(), vertices.data(), vertices.size() * sizeof(Vertex)) == 0) &&
           (indices.empty() ||
            std::memcmp(d.indices.data(), indices.data(), indices.size() * sizeof(int)) == 0);
}

void Renderer::EnsureDrawn() {
    if (drewLastFrame || lazy) return;
    DrawItems(sdl, camera, surface);
    if (surface) SDL_RenderFlush(sdl);
    drewLastFrame = true;
}

void Renderer::Rasterize() const {
    if (!pending) return;
    pending = false;
    DrawItems(sdl, camera, surface);
    SDL_RenderFlush(sdl);
}

bool Renderer::DrawFastQuad(SDL_Renderer* target, const Camera& cam, const Item& it, SDL_Surface* soft,
                            const SDL_Rect& clip, std::span<const SDL_Rect> parts, SDL_Rect* opaque) const {
    const bool software = soft != nullptr;
    // An axis-aligned quad of one colour and straight texture coordinates is a plain copy (or a
    // fill), which software SDL does several times faster than the general triangle path.
    if (it.vertexCount != 4 || it.indexCount != 6) return false;
    const Vertex* v = &vertices[it.firstVertex];
    Vec2 s[4];
    for (int k = 0; k < 4; ++k) s[k] = cam.WorldToScreen(v[k].position);
    float x0 = std::min({s[0].x, s[1].x, s[2].x, s[3].x}), x1 = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
    float y0 = std::min({s[0].y, s[1].y, s[2].y, s[3].y}), y1 = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
    const float eps = 0.01f;
    float uAt[2] = {-1, -1}, vAt[2] = {-1, -1};
    bool corner[2][2] = {};
    const SDL_Color c0 = ToSdl(v[0].color);
    for (int k = 0; k < 4; ++k) {
        int ix = std::fabs(s[k].x - x0) < eps ? 0 : std::fabs(s[k].x - x1) < eps ? 1 : -1;
        int iy = std::fabs(s[k].y - y0) < eps ? 0 : std::fabs(s[k].y - y1) < eps ? 1 : -1;
        if (ix < 0 || iy < 0 || corner[ix][iy]) return false;
        corner[ix][iy] = true;
        float u = Clamp01(v[k].uv.x), tv = Clamp01(1.0f - v[k].uv.y);
        if (uAt[ix] < 0) uAt[ix] = u;
        if (vAt[iy] < 0) vAt[iy] = tv;
        if (std::fabs(uAt[ix] - u) > 1e-5f || std::fabs(vAt[iy] - tv) > 1e-5f) return false;
        SDL_Color c = ToSdl(v[k].color);
        if (c.r != c0.r || c.g != c0.g || c.b != c0.b || c.a != c0.a) return false;
    }
    // The two triangles must cover the quad (indices forming its two halves).
    const int* idx = &indices[it.firstIndex];
    if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2]) return false;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    const bool untextured = !it.texture || it.texture == Texture::White();
    if (opaque) {
        // The whole pixels inside the quad and its clip: what it is sure to cover, with nothing of
        // what lay there showing through.
        if (c0.a != 255 || (!untextured && !it.texture->IsOpaque())) return false;
        const int ix0 = static_cast<int>(std::ceil(x0)), iy0 = static_cast<int>(std::ceil(y0));
        SDL_Rect in{ix0, iy0, static_cast<int>(std::floor(x1)) - ix0, static_cast<int>(std::floor(y1)) - iy0};
        return SDL_IntersectRect(&in, &clip, opaque) == SDL_TRUE;
    }
    if (untextured) {
        // Into a surface, a blended fill of our own: SDL's costs several times more per pixel. Queued
        // SDL drawing must land first. Only the parts left visible are filled.
        if (soft) {
            SDL_RenderFlush(target);
            bool ok = true;
            for (const SDL_Rect& part : parts)
                ok = SoftRaster::FillRect(soft, part, x0, y0, x1, y1, c0) && ok;
            if (ok) return true;
        }
        SDL_SetRenderDrawColor(target, c0.r, c0.g, c0.b, c0.a);
        SDL_RenderFillRectF(target, &dst);
        return true;
    }
    Texture* tex = it.texture.get();
    const float tw = static_cast<float>(tex->GetWidth()), th = static_cast<float>(tex->GetHeight());
    SDL_Rect src{static_cast<int>(std::lround(std::min(uAt[0], uAt[1]) * tw)),
                 static_cast<int>(std::lround(std::min(vAt[0], vAt[1]) * th)), 0, 0};
    src.w = static_cast<int>(std::lround(std::max(uAt[0], uAt[1]) * tw)) - src.x;
    src.h = static_cast<int>(std::lround(std::max(vAt[0], vAt[1]) * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = (uAt[0] > uAt[1] ? SDL_FLIP_HORIZONTAL : 0) | (vAt[0] > vAt[1] ? SDL_FLIP_VERTICAL : 0);
    // An opaque picture at full alpha lands as it is: a plain copy, no blending per pixel.
    const bool solid = c0.a == 255 && tex->IsOpaque();
    SDL_Texture* t = nullptr;
    SDL_FRect d = dst;
    const bool whole = src.x == 0 && src.y == 0 && src.w == tex->GetWidth() && src.h == tex->GetHeight();
    // Far off (or not a number), a corner has no whole pixel to cut to: SDL's copy clips it.
    const float lim = 1e7f;
    const bool near =
        std::fabs(x0) < lim && std::fabs(y0) < lim && std::fabs(x1) < lim && std::fabs(y1) < lim;
    if (software && flip == 0 && near) {
        // Into a surface, a copy of our own, the same pixels as SDL's but only in the parts left
        // showing (SDL's would draw it whole). Queued SDL drawing must land first.
        const SDL_Surface* pixels = nullptr;
        int px = 0, py = 0;
        SDL_Rect from = src;
        // Snapped to whole pixels, a pre-scaled copy drawn 1:1; at its own size, the picture itself
        // where SDL's copy would place it (corner and size cut to whole pixels).
        SDL_Rect di{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
        di.w = static_cast<int>(std::lround(x1)) - di.x;
        di.h = static_cast<int>(std::lround(y1)) - di.y;
        const bool prescaled = whole && di.w > 0 && di.h > 0 && (di.w != src.w || di.h != src.h);
        if (prescaled) {
            pixels = tex->GetScaledPixelsFor(target, di.w, di.h);
            from = {0, 0, di.w, di.h};
            px = di.x, py = di.y;
        } else if (static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h) {
            pixels = tex->GetSurface();
            px = static_cast<int>(dst.x), py = static_cast<int>(dst.y);
        } else if (whole && tex->IsSmooth() && dst.x >= 0 && dst.y >= 0) {
            // A size a hair off the picture's own: SDL stretches the picture linearly to the cut
            // size and copies that 1:1, which is the pre-scaled copy of that size (where the clip
            // does not cut it).
            const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                              static_cast<int>(dst.h)};
            if (to.w > 0 && to.h > 0 && Inside(to, clip)) {
                pixels = tex->GetScaledPixelsFor(target, to.w, to.h);
                from = {0, 0, to.w, to.h};
                px = to.x, py = to.y;
            }
        }
        if (pixels) {
            SDL_RenderFlush(target);
            bool ok = true;  // false only for a target of another layout: SDL's copy then
            for (const SDL_Rect& part : parts)
                ok = SoftRaster::Blit(soft, part, pixels, from, px, py, c0, !solid) && ok;
            if (ok) return true;
        }
        if (prescaled) {
            t = tex->GetScaledFor(target, di.w, di.h);
            if (t) {
                src = {0, 0, di.w, di.h};
                d = {static_cast<float>(di.x), static_cast<float>(di.y), static_cast<float>(di.w),
                     static_cast<float>(di.h)};
            }
        }
    }
    if (!t) t = tex->GetFor(target);
    if (!t) return false;
    SDL_SetTextureColorMod(t, c0.r, c0.g, c0.b);
    SDL_SetTextureAlphaMod(t, c0.a);
    if (solid) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const int rc =
        flip ? SDL_RenderCopyExF(target, t, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip))
             : SDL_RenderCopyF(target, t, &src, &d);
    if (solid) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return rc == 0;
}

SDL_Rect Renderer::ClipPixels(const Camera& cam, const SDL_Rect& view, const std::optional<WorldRect>& clip) {
    if (!clip) return view;
    Vec2 a = cam.WorldToScreen(clip->min), b = cam.WorldToScreen(clip->max);
    int x0 = std::max(view.x, static_cast<int>(std::floor(std::min(a.x, b.x)))),
        y0 = std::max(view.y, static_cast<int>(std::floor(std::min(a.y, b.y))));
    int x1 = std::min(view.x + view.w, static_cast<int>(std::ceil(std::max(a.x, b.x)))),
        y1 = std::min(view.y + view.h, static_cast<int>(std::ceil(std::max(a.y, b.y))));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Renderer::Bounds(const Camera& cam, const Item& it, const SDL_Rect& clip) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t k = 0; k < it.vertexCount; ++k) {
        Vec2 p = cam.WorldToScreen(vertices[it.firstVertex + k].position);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // A pixel of margin: fills round their edges, the rasteriser takes pixel centres.
    const float lim = 1e7f;
    x0 = std::clamp(x0, -lim, lim), y0 = std::clamp(y0, -lim, lim), x1 = std::clamp(x1, -lim, lim),
    y1 = std::clamp(y1, -lim, lim);
    SDL_Rect box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    box.w = static_cast<int>(std::ceil(x1)) + 2 - box.x;
    box.h = static_cast<int>(std::ceil(y1)) + 2 - box.y;
    SDL_Rect out{0, 0, 0, 0};
    SDL_IntersectRect(&box, &clip, &out);
    return out;
}

size_t Renderer::SamePrefix(const Frame& f, const SDL_Surface* target,
                            std::span<const SDL_Rect> hidden) const {
    if (f.width != target->w || f.height != target->h || f.pitch != target->pitch ||
        !(f.cameraPosition == camera.position) || !(f.viewport == camera.GetViewport()) ||
        std::memcmp(&f.clear, &clearColor, sizeof(Color)) != 0 ||
        std::memcmp(&f.bar, &barColor, sizeof(Color)) != 0)
        return 0;
    const size_t n = std::min(f.items.size(), items.size());
    for (size_t i = 0; i < n; ++i) {
        const Item &a = items[i], &b = f.items[i];
        const SDL_Rect& h = hidden[i];
        const int* fh = &f.hidden[i * 4];
        if (a.texture != b.texture || !SameClip(a.clip, b.clip) || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount || std::memcmp(&a.key, &b.key, sizeof(DrawKey)) != 0 ||
            h.x != fh[0] || h.y != fh[1] || h.w != fh[2] || h.h != fh[3])
            return i;
        // Bytes, not values: a NaN or a negative zero only ever costs a redraw.
        if ((a.vertexCount && std::memcmp(&vertices[a.firstVertex], &f.vertices[b.firstVertex],
                                          a.vertexCount * sizeof(Vertex)) != 0) ||
            (a.indexCount &&
             std::memcmp(&indices[a.firstIndex], &f.indices[b.firstIndex], a.indexCount * sizeof(int)) != 0))
            return i;
    }
    return n;
}

void Renderer::KeepFrame(Frame& f, const SDL_Surface* target, std::span<const SDL_Rect> hidden,
                         size_t count) const {
    // The items hold their textures, so a texture's address in f always means the same picture.
    f.items.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
    f.vertices = vertices;
    f.indices = indices;
    f.hidden.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const SDL_Rect& h = hidden[i];
        f.hidden[i * 4] = h.x, f.hidden[i * 4 + 1] = h.y, f.hidden[i * 4 + 2] = h.w,
                     f.hidden[i * 4 + 3] = h.h;
    }
    f.cameraPosition = camera.position;
    f.viewport = camera.GetViewport();
    f.width = target->w, f.height = target->h, f.pitch = target->pitch;
    f.clear = clearColor, f.bar = barColor;
}

void Renderer::DrawItems(SDL_Renderer* target, const Camera& cam, SDL_Surface* soft) const {
    Texture::NextDrawFrame();
    // In software every pixel costs: for each item, the largest opaque rectangle drawn after it
    // (an opaque card, panel or background). An item wholly under it is skipped, and a fill partly
    // under it fills only the parts left showing.
    ScreenRect vp = cam.GetViewport();
    const SDL_Rect view{vp.x, vp.y, vp.width, vp.height};
    std::vector<SDL_Rect> hidden;
    // The clear is wasted under the largest opaque picture of the frame.
    SDL_Rect best{0, 0, 0, 0};
    if (soft) {
        hidden.assign(items.size(), SDL_Rect{0, 0, 0, 0});
        for (size_t i = items.size(); i-- > 0;) {
            hidden[i] = best;
            SDL_Rect r;
            const Item& it = items[i];
            if (DrawFastQuad(target, cam, it, soft, ClipPixels(cam, view, it.clip), {}, &r) &&
                int64_t(r.w) * r.h > int64_t(best.w) * best.h)
                best = r;
        }
    }
    // Only this renderer's own target keeps a backdrop (a window's read-back draws elsewhere).
    const bool own = soft && soft == surface && &cam == &camera;
    const size_t bytes = own ? static_cast<size_t>(soft->pitch) * soft->h : 0;
    size_t start = 0, keepAt = 0;
    const bool locked = own && SDL_MUSTLOCK(soft) && SDL_LockSurface(soft) == 0;
    if (own && !backdrop.items.empty() && backdrop.pixels.size() * 4 == bytes &&
        SamePrefix(backdrop, soft, hidden) == backdrop.items.size()) {
        start = backdrop.items.size();
        SDL_RenderFlush(target);
        std::memcpy(soft->pixels, backdrop.pixels.data(), bytes);
    } else if (own) {
        // Items that stayed the same since the last frame are likely to stay: their picture is kept.
        keepAt = SamePrefix(lastSoftFrame, soft, hidden);
        // Drawing resumes there with no batch of triangles under way, so the kept part must end
        // where one would end anyway (else the next item might go out as a copy instead of joining
        // the batch). A hidden item is passed over with the batch still open.
        auto skipped = [&](size_t i) {
            return hidden[i].w > 0 &&
                   Inside(Bounds(cam, items[i], ClipPixels(cam, view, items[i].clip)), hidden[i]);
        };
        auto batchEnds = [&](size_t k) {
            if (k == items.size()) return true;
            if (skipped(k)) return false;
            size_t j = k;
            while (j > 0 && skipped(j - 1)) --j;
            if (j == 0) return true;
            const Item &a = items[j - 1], &b = items[k];
            return a.texture != b.texture || !SameClip(a.clip, b.clip);
        };
        while (keepAt > 0 && !batchEnds(keepAt)) --keepAt;
        if (keepAt == 0) backdrop = Frame{};
    }
    if (locked) SDL_UnlockSurface(soft);
    SDL_RenderSetClipRect(target, nullptr);
    if (start == 0 && soft) {
        // Straight into the surface: only what the largest opaque picture leaves showing, the view
        // in the clear colour and the bars outside it.
        SDL_Color bar = ToSdl(barColor), bg = ToSdl(clearColor);
        const uint32_t barPixel = SDL_MapRGBA(soft->format, bar.r, bar.g, bar.b, bar.a),
                       bgPixel = SDL_MapRGBA(soft->format, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFlush(target);
        SDL_Rect shown[4], bars[4];
        const int n = Subtract(SDL_Rect{0, 0, soft->w, soft->h}, best, shown);
        for (int k = 0; k < n; ++k) {
            SDL_Rect in;
            if (SDL_IntersectRect(&shown[k], &view, &in)) SDL_FillRect(soft, &in, bgPixel);
            const int m = Subtract(shown[k], view, bars);
            for (int b = 0; b < m; ++b) SDL_FillRect(soft, &bars[b], barPixel);
        }
    } else if (start == 0) {
        SDL_Color bar = ToSdl(barColor), bg = ToSdl(clearColor);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        if (vp.x == 0 && vp.y == 0 && vp.width == cam.GetScreenWidth() &&
            vp.height == cam.GetScreenHeight()) {
            SDL_SetRenderDrawColor(target, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderClear(target);
        } else {
            SDL_SetRenderDrawColor(target, bar.r, bar.g, bar.b, bar.a);
            SDL_RenderClear(target);
            SDL_SetRenderDrawColor(target, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderFillRect(target, &view);
        }
    }
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> sv;
    std::vector<int> si;
    const Item* batch = nullptr;  // first item of the geometry batch being gathered
    std::optional<WorldRect> activeClip;
    bool clipSet = false;
    // Nothing is drawn outside the camera's view: the letterbox bars stay bare.
    SDL_Rect clipPx = view;
    auto applyClip = [&](const std::optional<WorldRect>& clip) {
        if (clipSet && SameClip(clip, activeClip)) return;
        clipSet = true;
        activeClip = clip;
        SDL_Rect r = ClipPixels(cam, view, clip);
        clipPx = r;
        SDL_RenderSetClipRect(target, &r);
    };
    auto flushBatch = [&] {
        if (!batch || si.empty()) {
            batch = nullptr;
            return;
        }
        applyClip(batch->clip);
        Texture* tex = batch->texture ? batch->texture.get() : Texture::White().get();
        if (soft && SoftRaster::Supports(soft, tex->GetSurface())) {
            // Queued SDL drawing must land first: the rasteriser writes the pixels directly.
            SDL_RenderFlush(target);
            SoftRaster::DrawTriangles(soft, clipPx, sv.data(), si.data(), static_cast<int>(si.size()),
                                      tex->GetSurface());
            sv.clear();
            si.clear();
            batch = nullptr;
            return;
        }
        SDL_Texture* t = tex->GetFor(target);
        if (SDL_RenderGeometry(target, t, sv.data(), static_cast<int>(sv.size()), si.data(),
                               static_cast<int>(si.size())) != 0) {
            if (!geometryErrorReported) Log::Error(std::string("SDL_RenderGeometry: ") + SDL_GetError());
            geometryErrorReported = true;
        }
        sv.clear();
        si.clear();
        batch = nullptr;
    };
    auto keepBackdrop = [&] {
        flushBatch();
        SDL_RenderFlush(target);
        KeepFrame(backdrop, soft, hidden, keepAt);
        backdrop.pixels.resize(bytes / 4);
        const bool lock = SDL_MUSTLOCK(soft) && SDL_LockSurface(soft) == 0;
        std::memcpy(backdrop.pixels.data(), soft->pixels, bytes);
        if (lock) SDL_UnlockSurface(soft);
    };
    for (size_t i = start; i < items.size(); ++i) {
        if (i == keepAt && keepAt > 0) keepBackdrop();
        const Item& it = items[i];
        SDL_Rect parts[4];
        int partCount = 0;
        if (soft && hidden[i].w > 0) {
            SDL_Rect box = Bounds(cam, it, ClipPixels(cam, view, it.clip));
            if (Inside(box, hidden[i])) continue;
            partCount = Subtract(box, hidden[i], parts);
        }
        if (batch && (it.texture != batch->texture || !SameClip(it.clip, batch->clip))) flushBatch();
        if (!batch) {
            // A lone quad that is a plain rectangle goes out as a copy.
            flushBatch();
            applyClip(it.clip);
            if (partCount == 0) parts[partCount++] = clipPx;
            if (DrawFastQuad(target, cam, it, soft, clipPx, std::span(parts, partCount), nullptr)) continue;
            batch = &it;
        }
        // Consecutive items with one texture and one clip go out in one call.
        int base = static_cast<int>(sv.size());
        for (size_t k = 0; k < it.vertexCount; ++k) {
            const Vertex& v = vertices[it.firstVertex + k];
            Vec2 p = cam.WorldToScreen(v.position);
            // SDL rejects texture coordinates outside [0, 1]; v is flipped to the picture's rows.
            sv.push_back({{p.x, p.y}, ToSdl(v.color), {Clamp01(v.uv.x), Clamp01(1.0f - v.uv.y)}});
        }
        for (size_t k = 0; k < it.indexCount; ++k) si.push_back(base + indices[it.firstIndex + k]);
    }
    if (keepAt > 0 && keepAt == items.size()) keepBackdrop();
    flushBatch();
    SDL_RenderSetClipRect(target, nullptr);
    if (own) KeepFrame(lastSoftFrame, soft, hidden, items.size());
}

std::vector<uint8_t> Renderer::ReadPixels(int* width, int* height) const {
    int w = camera.GetScreenWidth(), h = camera.GetScreenHeight();
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    if (width) *width = w;
    if (height) *height = h;
    if (surface) {
        Rasterize();
        SDL_RenderFlush(sdl);
        SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ABGR8888, out.data(), w * 4);
        return out;
    }
    // A window frame: draw the kept items again in software, the same picture as headless.
    auto soft = CreateSoftware(w, h);
    if (!soft) return {};
    soft->clearColor = clearColor;
    soft->barColor = barColor;
    soft->camera.position = camera.position;
    DrawItems(soft->sdl, soft->camera, soft->surface);
    SDL_RenderFlush(soft->sdl);
    // Items of this renderer drawn through soft's SDL renderer made copies keyed by soft->sdl;
    // soft's destructor drops them.
    return soft->ReadPixels(width, height);
}

Color Renderer::GetPixel(int x, int y) const {
    int w = 0, h = 0;
    if (surface) {
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color::Clear();
        Rasterize();
        SDL_RenderFlush(sdl);
        uint32_t px =
            static_cast<const uint32_t*>(surface->pixels)[static_cast<size_t>(y) * (surface->pitch / 4) + x];
        uint8_t r, g, b, a;
        SDL_GetRGBA(px, surface->format, &r, &g, &b, &a);
        return Color::FromBytes(r, g, b, a);
    }
    auto px = ReadPixels(&w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h || px.empty()) return Color::Clear();
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool Renderer::SaveScreenshot(const std::string& file) const {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadPixels(&w, &h);
    if (px.empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
