// TextureCache: textures and sprites by resource path ("Sprites/UI/coin"), loaded once.
// A scene service; Of(scene) finds it or installs one that reads through the scene's Resources.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Resources;
class Scene;

class TextureCache : public SceneSystem {
public:
    explicit TextureCache(const Resources* resources) : resources(resources) {}
    static TextureCache& Of(Scene& scene);

    // nullptr when the path names no picture (a missing picture is normal for callers).
    std::shared_ptr<Texture> LoadTexture(std::string_view path);
    // The whole picture as a sprite with the centre pivot and 100 pixels per unit.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // Registers a picture under a path (tests, generated pictures).
    void Put(std::string path, std::shared_ptr<Texture> texture);
    void Clear();
    // Drops the pictures nothing but this cache holds (their pixels are freed; a later load reads
    // the file again), and the pixels of those held but not drawn lately. Answers how many
    // textures went.
    size_t ReleaseUnused();
    // ReleaseUnused once the objects destroyed this frame are gone and the next frame is drawn
    // without them (a level cleared).
    void ReleaseUnusedSoon() { releaseIn = 2; }
    void Render(Scene&) override;
    int GetOrder() const override { return 200; }  // after the renderer has let go of the last frame

private:
    const Resources* resources;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, bool, std::less<>> missing;
    int releaseIn = 0;  // frames to go before ReleaseUnused; 0: none asked
};

// Shorthands for components: nullptr without a scene or when absent.
std::shared_ptr<Sprite> LoadSprite(Scene* scene, std::string_view path);
std::shared_ptr<Texture> LoadTexture(Scene* scene, std::string_view path);

}  // namespace engine
