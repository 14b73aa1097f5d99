// TextureCache: loads pictures through Resources and keeps them by path.
#include "engine/render/TextureCache.h"

#include <set>

#include "base/ProcessState.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace engine {

// Serves textures and sprites out of maps keyed by path, and remembers the paths that gave nothing
// so that they are not tried on disk again. A sprite request goes through the texture lookup, so
// both maps share one texture. Ownership is read from the use counts: a count of 1 means only the
// map still holds the entry. Render runs the countdown to a requested release and lets textures
// drop pixels.
TextureCache& TextureCache::Of(Scene& scene) {
    if (auto* c = scene.GetService<TextureCache>()) return *c;
    return *scene.AddService(std::make_unique<TextureCache>(scene.GetService<Resources>()));
}

std::shared_ptr<Texture> TextureCache::LoadTexture(std::string_view path) {
    if (auto it = textures.find(path); it != textures.end()) return it->second;
    // The texture map is searched before these checks, so a picture registered with Put is served
    // even without Resources.
    if (path.empty() || missing.count(path) || !resources || !Resources::IsSafePath(path)) return nullptr;
    std::string file = resources->Resolve(path, Resources::PictureExtensions());
    if (file.empty()) resources->NoteMissing("picture", path);
    std::shared_ptr<Texture> t = file.empty() ? nullptr : Texture::LoadFile(file, std::string(path));
    if (!t) {
        missing.emplace(std::string(path), true);
        return nullptr;
    }
    textures.emplace(std::string(path), t);
    return t;
}

std::shared_ptr<Sprite> TextureCache::LoadSprite(std::string_view path) {
    if (auto it = sprites.find(path); it != sprites.end()) return it->second;
    auto t = LoadTexture(path);
    if (!t) return nullptr;
    auto s = Sprite::FromTexture(t);
    s->name = std::string(path);
    sprites.emplace(std::string(path), s);
    return s;
}

void TextureCache::Put(std::string path, std::shared_ptr<Texture> texture) {
    // The old sprite still points at the old texture, so it goes too. Both erases must come before
    // the path is moved from below.
    sprites.erase(path);
    missing.erase(path);
    textures[std::move(path)] = std::move(texture);
}

void TextureCache::Clear() {
    textures.clear();
    sprites.clear();
    missing.clear();
}

size_t TextureCache::ReleaseUnused() {
    // Sprites go first because each holds its texture: a texture whose sprite is dropped here can
    // fall to a count of 1 and leave in this same pass.
    std::erase_if(sprites, [](const auto& e) { return e.second.use_count() == 1; });
    // The sprites left are in use, and so are their textures.
    std::set<const Texture*> inUse;
    for (const auto& [path, s] : sprites) inUse.insert(s->texture.get());
    const size_t released = std::erase_if(
        textures, [&](const auto& e) { return e.second.use_count() == 1 && !inUse.count(e.second.get()); });
    // Pictures still held but not on screen (the other backgrounds) keep only their file.
    bool unloaded = false;
    // The call stands left of || so that it runs for every texture; the other way round, the first
    // true would stop the rest.
    for (auto& [path, t] : textures) unloaded = t->UnloadIfIdle() || unloaded;
    if (released > 0 || unloaded) ProcessState::ReturnFreedMemory();
    return released;
}

void TextureCache::Render(Scene&) {
    // ReleaseUnusedSoon sets 2: the first Render leaves 1, the second reaches 0 and releases, and
    // later ones do nothing.
    if (releaseIn > 0 && --releaseIn == 0) ReleaseUnused();
    bool dropped = false;
    for (auto& [path, t] : textures) dropped = t->DropPixelsIfOnlyScaled() || dropped;
    if (dropped) ProcessState::ReturnFreedMemory();
}

std::shared_ptr<Sprite> LoadSprite(Scene* scene, std::string_view path) {
    return scene && !path.empty() ? TextureCache::Of(*scene).LoadSprite(path) : nullptr;
}

std::shared_ptr<Texture> LoadTexture(Scene* scene, std::string_view path) {
    return scene && !path.empty() ? TextureCache::Of(*scene).LoadTexture(path) : nullptr;
}

}  // namespace engine
