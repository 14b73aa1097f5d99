// Renderer: the drawing service. Its Render stage collects draw items from every component's
// OnRender, sorts them by (sorting layer, order, depth, submission) and draws them with SDL's
// geometry call, in a window or into a software surface (headless, reproducible). The items of
// the last frame are kept, so a screenshot of a window frame is the same picture drawn in software.
//
// Everything is submitted in world units, y up. Immediate mode (for line drawers) follows the
// usual begin / per-vertex colour and texture coordinate / vertex / end pattern with a matrix stack.
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Transform.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Renderer : public SceneSystem {
public:
    enum class Primitive { Lines, Triangles, Quads };

    // A renderer drawing into its own software surface of width x height (headless, tests, tools).
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
    // A renderer for a window: the GPU's when there is a real one; when the only one is a software
    // device (or none), the project's rasteriser drawing straight into the window's surface.
    // nullptr on failure.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Camera& GetCamera() { return camera; }
    const Camera& GetCamera() const { return camera; }
    // Software: a new surface of that size. Window: reads the output size again (after a resize).
    void UpdateOutputSize(int width = 0, int height = 0);
    // A renderer of its own surface (headless), not a window's.
    bool IsSoftware() const { return surface != nullptr && window == nullptr; }
    // A window drawn by the project's rasteriser into the window's surface.
    bool DrawsIntoWindowSurface() const { return window != nullptr; }
    SDL_Renderer* GetSdlRenderer() const { return sdl; }
    // Shows the frame drawn in a window (nothing when the frame was not drawn again).
    void Present();
    // A window renderer draws a frame only when its picture differs from the one on screen: same
    // items, vertices, camera and colours as the last drawn frame leave the screen as it is.
    bool DrewLastFrame() const { return drewLastFrame; }
    // The next frame is drawn whatever it holds, every item of it (the window was uncovered, its
    // pixels are lost).
    void Invalidate() {
        dirty = true;
        backdrop = Frame{};
        lastSoftFrame = Frame{};
    }
    // Draws the last frame now if it was skipped (a read-back wants the pixels in the target).
    void EnsureDrawn();

    Color clearColor = Color::FromBytes(0x8F, 0xD8, 0xF8);  // behind everything inside the view
    Color barColor = Color::Black();                        // the letterbox bars

    // --- Retained submission (world space) -------------------------------------------------
    // Triangles with per-vertex colour and UV; texture nullptr draws white.
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                       const std::shared_ptr<Texture>& texture, DrawKey key);
    // A quad from four corners in order around it.
    void DrawQuad(const Vertex (&corners)[4], const std::shared_ptr<Texture>& texture, DrawKey key);
    // A solid segment of the given world width (butt ends).
    void DrawLine(Vec2 a, Vec2 b, float width, Color color, DrawKey key);
    // A hairline about one screen pixel wide, whatever the zoom.
    void DrawThinLine(Vec2 a, Vec2 b, Color color, DrawKey key);
    // A sprite placed by an object's transform (the pivot at the origin).
    void DrawSprite(const Sprite& sprite, const Affine& localToWorld, Color color, bool flipX, bool flipY,
                    DrawKey key);
    // A mesh in an object's space with a material (nullptr: white, untextured).
    void DrawMesh(const Mesh& mesh, const Affine& localToWorld, const Material* material, DrawKey key);

    // Clip for the following submissions (UI masks); nullopt: none.
    void SetClip(std::optional<WorldRect> clip) { currentClip = clip; }
    std::optional<WorldRect> GetClip() const { return currentClip; }

    // --- Immediate mode -------------------------------------------------------------------
    void PushMatrix();
    void PopMatrix();
    void LoadIdentity();
    void MultMatrix(const Affine& m);
    // Sorting of immediate drawing (default: layer Effect, order 1000, so strokes draw over the world).
    void SetImmediateKey(DrawKey key) { immediateKey = key; }
    DrawKey GetImmediateKey() const { return immediateKey; }
    // The material of the next primitives (texture, tint, texture scale and offset); nullptr: white.
    void SetPass(std::shared_ptr<Material> material);
    void Begin(Primitive primitive);
    void VertexColor(Color c) { immColor = c; }
    void TexCoord(float u, float v) { immUv = {u, v}; }
    void AddVertex(float x, float y, float z = 0);
    void AddVertex(Vec3 p) { AddVertex(p.x, p.y, p.z); }
    void End();

    // --- Frame ----------------------------------------------------------------------------
    // Collects the scene's draw items and draws them.
    void Render(Scene& scene) override;
    int GetOrder() const override { return 100; }
    // For tools and tests that draw without a scene: forget the items, submit, then Flush.
    void BeginFrame();
    void Flush();
    size_t GetItemCount() const { return items.size(); }
    // Triangles submitted this frame (for geometry tests).
    size_t GetTriangleCount() const;

    // Software renderers draw lazily: a frame's items are turned into pixels only when a picture
    // is asked for (ReadPixels, GetPixel, SaveScreenshot, Rasterize), so long headless runs cost
    // only the collection. Window renderers draw every frame.
    void SetLazy(bool on) { lazy = on; }
    bool IsLazy() const { return lazy; }
    void Rasterize() const;

    // The last frame as RGBA bytes (width x height x 4) and as a PNG file.
    std::vector<uint8_t> ReadPixels(int* width, int* height) const;
    Color GetPixel(int x, int y) const;  // a pixel of the last frame, screen coordinates
    bool SaveScreenshot(const std::string& file) const;

private:
    struct Item {
        DrawKey key;
        size_t seq = 0;
        std::shared_ptr<Texture> texture;
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        std::optional<WorldRect> clip;
    };
    Renderer(SDL_Renderer* sdl, SDL_Surface* surface);
    // One log line per renderer for a geometry call SDL refuses; drawing is const.
    mutable bool geometryErrorReported = false;
    // soft: the target's surface when drawing in software (own rasteriser for meshes), else nullptr.
    void DrawItems(SDL_Renderer* target, const Camera& cam, SDL_Surface* soft) const;
    // soft: the surface a software renderer draws into (nullptr otherwise), clip its clip in pixels,
    // parts the pieces of clip a fill still shows in. With opaque set nothing is drawn: true when the item
    // is a quad that hides what lies under it, and *opaque the pixels it surely covers.
    bool DrawFastQuad(SDL_Renderer* target, const Camera& cam, const Item& it, SDL_Surface* soft,
                      const SDL_Rect& clip, std::span<const SDL_Rect> parts, SDL_Rect* opaque) const;
    static SDL_Rect ClipPixels(const Camera& cam, const SDL_Rect& view, const std::optional<WorldRect>& clip);
    // The item's screen box (with a pixel of margin) inside clip.
    SDL_Rect Bounds(const Camera& cam, const Item& it, const SDL_Rect& clip) const;
    void Submit(const Vertex* v, size_t nv, const int* idx, size_t ni, const std::shared_ptr<Texture>& tex,
                DrawKey key);

    SDL_Renderer* sdl = nullptr;
    SDL_Surface* surface = nullptr;  // software target, owned
    // Drawing into a window's surface: surface is a view of its pixels (or a copy when its layout
    // is not 32-bit RGB) and is handed to the window on Present.
    SDL_Window* window = nullptr;
    SDL_Surface* windowSurface = nullptr;  // the window's, not owned
    bool AttachWindowSurface();
    Camera camera;
    std::vector<Item> items;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::optional<WorldRect> currentClip;
    bool sorted = true;
    bool lazy = false;
    // What the window shows, to tell whether a frame would draw the same picture.
    struct Drawn {
        std::vector<Item> items;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Vec2 cameraPosition;
        int width = 0, height = 0;
        Color clear, bar;
    } drawn;
    bool dirty = true;
    bool drewLastFrame = false;
    bool SameAsDrawn() const;
    mutable bool pending = false;

    // Software drawing: the pixels once the leading items that stayed as they were in the frame
    // drawn before are drawn (a panel's backdrop under its animation), copied back instead of drawn
    // again while those items stay the same.
    struct Frame {
        std::vector<Item> items;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<int> hidden;  // each item's hiding rectangle: x, y, w, h
        Vec2 cameraPosition;
        ScreenRect viewport;
        int width = 0, height = 0, pitch = 0;
        Color clear, bar;
        std::vector<uint32_t> pixels;  // the target after the items (kept pixels only)
    };
    mutable Frame lastSoftFrame, backdrop;
    // How many leading items of this frame f holds alike (0 when the view or target differ).
    size_t SamePrefix(const Frame& f, const SDL_Surface* target, std::span<const SDL_Rect> hidden) const;
    void KeepFrame(Frame& f, const SDL_Surface* target, std::span<const SDL_Rect> hidden, size_t count) const;

    // Immediate-mode state.
    std::vector<Affine> matrixStack{Affine{}};
    DrawKey immediateKey{4, 1000, 0};
    std::shared_ptr<Material> immMaterial;
    Primitive immPrimitive = Primitive::Triangles;
    bool immOpen = false;
    Color immColor;
    Vec2 immUv;
    std::vector<Vertex> immVerts;
    std::vector<float> immDepths;
};

}  // namespace engine
