// Texture: a picture in memory (an SDL surface) and the GPU copies made of it per SDL renderer.
// The surface stays, so any renderer (window or software screenshot) can draw the same texture.
// A PNG file is decoded when its pixels are first needed: loaded pictures that are never drawn
// (the backgrounds not in use, the skins not shown) cost only their size.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    // Largest picture side loaded: a 8192x8192 picture is 256 MB of pixels already.
    static constexpr int kMaxSide = 8192;

    // Takes ownership of surface (converted to 32-bit RGBA with alpha). nullptr surface -> empty.
    explicit Texture(SDL_Surface* surface, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A picture from a file, in any format PictureHeader knows the size of; nullptr when it cannot
    // be read or its header says it is larger than kMaxSide on a side (logged, naming the file;
    // nothing is decoded then). A PNG is decoded later, on first use; if that fails it draws as empty.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string name = {});
    // Pictures refused by LoadFile for their size so far in this process (a run then exits non-zero).
    static int GetOversizeCount();
    // width x height of one colour (RGBA bytes).
    static std::shared_ptr<Texture> MakeSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                              uint8_t a = 255);
    // The shared 4x4 white texture: untextured drawing and the fallback for missing pictures.
    static const std::shared_ptr<Texture>& White();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::string& GetName() const { return name; }
    SDL_Surface* GetSurface() const;
    // True once the pixels are in memory.
    bool IsDecoded() const { return pendingFile.empty(); }
    // True when every pixel has full alpha (found once, on first ask): such a picture is copied
    // without blending and hides what lies under it.
    bool IsOpaque() const;
    // Linear (true, default) or nearest filtering when scaled.
    void SetSmooth(bool on) { smooth = on; }
    bool IsSmooth() const { return smooth; }

    // The GPU copy for r, made on first use. nullptr for an empty texture.
    SDL_Texture* GetFor(SDL_Renderer* r);
    // A copy of the whole picture pre-scaled to width x height for r (software drawing: a 1:1
    // blit is many times cheaper than a scaled one). A few sizes are kept per renderer.
    SDL_Texture* GetScaledFor(SDL_Renderer* r, int width, int height);
    // The same pre-scaled copy as pixels of a software target's layout (ARGB8888), for drawing it
    // ourselves; kept with r's sizes. nullptr for an empty texture.
    const SDL_Surface* GetScaledPixelsFor(SDL_Renderer* r, int width, int height);
    // Called as a frame starts drawing: pre-scaled sizes not drawn in it or the last one may go.
    static void NextDrawFrame();
    // A picture read from a PNG and not drawn in the last two frames gives up its pixels and
    // copies; the next use decodes the file again. True when it did.
    bool UnloadIfIdle();
    // A large picture from a file that was drawn only through its pre-scaled copies for a while
    // keeps those and gives up its full-size pixels (a background at a window's size holds a
    // quarter of them); they are decoded again when next needed. True when it did.
    bool DropPixelsIfOnlyScaled();
    // Called when an SDL renderer is destroyed: its copies are gone with it.
    static void ForgetRenderer(SDL_Renderer* r);

private:
    Texture(std::string file, int width, int height, std::string name);
    void Adopt(SDL_Surface* s) const;
    void Decode() const;
    // The draw frame it was last drawn in, from its own pixels or a pre-scaled copy.
    uint64_t LastDrawn() const;

    mutable SDL_Surface* surface = nullptr;
    mutable std::string pendingFile;  // PNG still to decode
    std::string sourceFile;           // the PNG it was read from, to read again after UnloadIfIdle
    mutable uint64_t drawnIn = 0;     // the draw frame its pixels were last asked for
    std::string name;
    int width = 0, height = 0;
    bool smooth = true;
    mutable int opaque = -1;  // unknown until asked
    std::map<SDL_Renderer*, SDL_Texture*> copies;
    struct Scaled {
        SDL_Texture* texture = nullptr;  // each made when first asked for
        SDL_Surface* pixels = nullptr;
        int width = 0, height = 0;
        uint64_t drawnIn = 0;  // the draw frame it was last used in
    };
    std::map<SDL_Renderer*, std::vector<Scaled>> scaled;  // most recently used first
    // r's entry of that size, made (empty) when there is none; nullptr without pixels to scale.
    Scaled* ScaledEntry(SDL_Renderer* r, int width, int height);
    static void Free(Scaled& e);
};

}  // namespace engine
