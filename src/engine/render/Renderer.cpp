// Renderer: draw-item collection, sorting and drawing through SDL_RenderGeometry.
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

#include "base/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : (std::isnan(v) ? 0 : v); }

bool SameClip(const std::optional<WorldRect>& a, const std::optional<WorldRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->min == b->min && a->max == b->max);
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
    } else {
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
    return std::unique_ptr<Renderer>(new Renderer(r, s));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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

void Renderer::Submit(const Vertex* v, size_t nv, const int* idx, size_t ni, const std::shared_ptr<Texture>& tex,
                      DrawKey key) {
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

void Renderer::DrawTriangles(std::span<const Vertex> v, std::span<const int> idx, const std::shared_ptr<Texture>& tex,
                             DrawKey key) {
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
    Vertex q[4] = {{a + n, color, {0, 1}}, {b + n, color, {1, 1}}, {b - n, color, {1, 0}}, {a - n, color, {0, 0}}};
    DrawQuad(q, nullptr, key);
}

void Renderer::DrawThinLine(Vec2 a, Vec2 b, Color color, DrawKey key) {
    DrawLine(a, b, 1.0f / std::max(0.001f, camera.GetPixelsPerUnit()), color, key);
}

void Renderer::DrawSprite(const Sprite& sprite, const Affine& m, Color color, bool flipX, bool flipY, DrawKey key) {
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
    Vec3 p0 = m.Apply({x0, y0, 0}), p1 = m.Apply({x1, y0, 0}), p2 = m.Apply({x1, y1, 0}), p3 = m.Apply({x0, y1, 0});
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
    Submit(v.data(), v.size(), mesh.triangles.data(), mesh.triangles.size(), material ? material->mainTexture : nullptr,
           key);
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
            for (size_t i = 0; i + 2 < immVerts.size(); i += 3) idx.insert(idx.end(), {int(i), int(i + 1), int(i + 2)});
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
    DrawItems(sdl, camera);
    if (surface) SDL_RenderFlush(sdl);
}

void Renderer::DrawItems(SDL_Renderer* target, const Camera& cam) const {
    SDL_RenderSetClipRect(target, nullptr);
    SDL_Color bar = ToSdl(barColor), bg = ToSdl(clearColor);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, bar.r, bar.g, bar.b, bar.a);
    SDL_RenderClear(target);
    ScreenRect vp = cam.GetViewport();
    SDL_Rect view{vp.x, vp.y, vp.width, vp.height};
    SDL_SetRenderDrawColor(target, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(target, &view);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> sv;
    std::vector<int> si;
    size_t i = 0;
    while (i < items.size()) {
        // Consecutive items with one texture and one clip go out in one call.
        size_t j = i;
        sv.clear();
        si.clear();
        while (j < items.size() && items[j].texture == items[i].texture && SameClip(items[j].clip, items[i].clip)) {
            const Item& it = items[j];
            int base = static_cast<int>(sv.size());
            for (size_t k = 0; k < it.vertexCount; ++k) {
                const Vertex& v = vertices[it.firstVertex + k];
                Vec2 s = cam.WorldToScreen(v.position);
                // SDL rejects texture coordinates outside [0, 1]; v is flipped to the picture's rows.
                sv.push_back({{s.x, s.y}, ToSdl(v.color), {Clamp01(v.uv.x), Clamp01(1.0f - v.uv.y)}});
            }
            for (size_t k = 0; k < it.indexCount; ++k) si.push_back(base + indices[it.firstIndex + k]);
            ++j;
        }
        const Item& first = items[i];
        if (first.clip) {
            Vec2 a = cam.WorldToScreen(first.clip->min), b = cam.WorldToScreen(first.clip->max);
            int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
            int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
            SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            SDL_RenderSetClipRect(target, &r);
        } else {
            SDL_RenderSetClipRect(target, nullptr);
        }
        Texture* tex = first.texture ? first.texture.get() : Texture::White().get();
        SDL_Texture* t = tex->GetFor(target);
        if (SDL_RenderGeometry(target, t, sv.data(), static_cast<int>(sv.size()), si.data(), static_cast<int>(si.size())) != 0) {
            static bool reported = false;
            if (!reported) Log::Error(std::string("SDL_RenderGeometry: ") + SDL_GetError());
            reported = true;
        }
        i = j;
    }
    SDL_RenderSetClipRect(target, nullptr);
}

std::vector<uint8_t> Renderer::ReadPixels(int* width, int* height) const {
    int w = camera.GetScreenWidth(), h = camera.GetScreenHeight();
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    if (width) *width = w;
    if (height) *height = h;
    if (surface) {
        SDL_RenderFlush(sdl);
        SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_ABGR8888,
                          out.data(), w * 4);
        return out;
    }
    // A window frame: draw the kept items again in software, the same picture as headless.
    auto soft = CreateSoftware(w, h);
    if (!soft) return {};
    soft->clearColor = clearColor;
    soft->barColor = barColor;
    soft->camera.position = camera.position;
    DrawItems(soft->sdl, soft->camera);
    SDL_RenderFlush(soft->sdl);
    // Items of this renderer drawn through soft's SDL renderer made copies keyed by soft->sdl;
    // soft's destructor drops them.
    return soft->ReadPixels(width, height);
}

Color Renderer::GetPixel(int x, int y) const {
    int w = 0, h = 0;
    if (surface) {
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color::Clear();
        SDL_RenderFlush(sdl);
        uint32_t px = static_cast<const uint32_t*>(surface->pixels)[static_cast<size_t>(y) * (surface->pitch / 4) + x];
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
