// PlayableLevel: the document's text goes through the same builder as the shipped templates, so
// what plays is what would be saved.
#include "editor/PlayableLevel.h"

#include "base/JsonValue.h"
#include "engine/app/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "level/LevelManager.h"

namespace editor {

// Turns a document into built templates and places them in a level slot of the running game. Build
// must succeed before Install has anything to hand over. PlayLevelFile chains the two: it loads
// the file, builds at once so errors reach the caller, and leaves Install to a frame observer
// because the catalogue does not exist yet.
bool PlayableLevel::Build(const LevelDoc& doc, engine::Resources& resources, std::string* error) {
    std::vector<std::string> warnings;
    resources.SetWarningSink(&warnings);
    auto build = [&](const std::string& text, const char* file) -> std::unique_ptr<engine::GameObject> {
        JsonError je;
        auto json = ParseJson(text, &je);
        if (!json) {
            warnings.push_back(std::string(file) + ": " + je.message);
            return nullptr;
        }
        std::string why;
        auto obj = resources.BuildObject(*json, file, "$", &why);
        if (!obj) warnings.push_back(why);
        return obj;
    };
    auto l = build(doc.LevelText(), "level");
    auto p = build(doc.PlankText(), "plank");
    // The sink points at a local vector, so it is taken back before the function can return.
    resources.SetWarningSink(nullptr);
    // A warning refuses the level even when both objects were built.
    if (!warnings.empty() || !l || !p) {
        if (error) {
            error->clear();
            for (const std::string& w : warnings) *error += (error->empty() ? "" : "\n") + w;
        }
        return false;
    }
    // The members change only after both builds succeed, so a failed Build keeps the earlier
    // templates and tuning.
    level = std::move(l);
    plank = std::move(p);
    tuning = doc.GetTuning();
    return true;
}

bool PlayableLevel::Install(int slot) const {
    LevelManager* lm = LevelManager::GetInstance();
    if (!lm || !level || !plank) return false;
    LevelConfig cfg;
    cfg.sliceCount = tuning.sliceCount;
    cfg.leadInterval = static_cast<float>(tuning.leadInterval);
    cfg.plankForce = static_cast<float>(tuning.plankForce);
    // Raw pointers are passed; ownership of both templates stays with this object.
    lm->OverrideLevel(slot, level.get(), plank.get(), cfg);
    return true;
}

bool PlayLevelFile(engine::App& app, const std::string& path, int slot, std::string* error) {
    auto doc = LevelDoc::LoadBundle(path, error);
    if (!doc) return false;
    auto* resources = app.GetScene().GetService<engine::Resources>();
    if (!resources) {
        if (error) *error = "no resources to build the level with";
        return false;
    }
    auto playable = std::make_shared<PlayableLevel>();
    if (!playable->Build(*doc, *resources, error)) {
        if (error) *error = path + ":\n" + *error;
        return false;
    }
    // The catalogue is built during the first frame's start-up; the level goes in right after,
    // before the runner builds it.
    app.AddFrameObserver([playable, slot, done = false](int64_t) mutable {
        // Install is tried each frame until it succeeds, then no more. The captured shared_ptr
        // keeps the templates alive as long as the observer is held.
        if (!done) done = playable->Install(slot);
    });
    return true;
}

}  // namespace editor
