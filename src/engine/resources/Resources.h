// Resources: loads by resource path ("Levels/level7", "Audio/BGM") from the asset folders.
// A missing template answers empty without a message (callers treat absence as normal; pictures
// and clips that are asked for and missing are noted once each); a malformed file is logged with
// the file and the place where it broke, and also answers empty.
// Faults that do not stop a build (unknown members, wrong kinds, unknown names, pictures, clips or
// objects a template names that are not there) are warnings "file: $.place: what", logged too.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadContext.h"

namespace engine {

class Resources {
public:
    // Folders searched in order (built assets before source assets).
    explicit Resources(std::vector<std::string> roots);
    // $PLANKFALL_ASSETS (':'-separated) if set, else the build's asset folders.
    static std::vector<std::string> DefaultRoots();
    // Resource paths are relative, '/'-separated names; no "..", no absolute paths, no backslashes.
    static bool IsSafePath(std::string_view path);
    static const std::vector<std::string>& PictureExtensions();
    static const std::vector<std::string>& ClipExtensions();

    // File of a resource with one of the extensions (".png"), or "" when absent.
    std::string Resolve(std::string_view path, const std::vector<std::string>& extensions) const;
    std::optional<std::string> ReadText(std::string_view path, std::string_view extension = ".json") const;

    // A template (JSON object tree), built once and cached. nullptr when missing or malformed.
    const GameObject* LoadTemplate(std::string_view path);
    // Builds a scene file "scenes/NAME" into detached root trees; false (error filled) when it fails.
    bool LoadScene(std::string_view name, std::vector<std::unique_ptr<GameObject>>& roots,
                   std::string* error);
    // Resource paths (no extension) directly inside folder, sorted, across all roots.
    std::vector<std::string> ListFolder(std::string_view folder,
                                        const std::vector<std::string>& extensions) const;

    // Resource paths (no extension) of every file below folder ("" for all), sorted, across all roots.
    std::vector<std::string> ListTree(std::string_view folder,
                                      const std::vector<std::string>& extensions) const;

    // Builds one object tree from its JSON form. file and the place are used in error messages.
    std::unique_ptr<GameObject> BuildObject(const JsonValue& json, const std::string& file,
                                            const std::string& place, std::string* error);

    // Content warnings and load errors go to this list instead of the log while it is set.
    void SetWarningSink(std::vector<std::string>* sink) { warningSink = sink; }
    // Notes a resource that was asked for and is not there, once per path; where may be "".
    void NoteMissing(std::string_view what, std::string_view path, const std::string& where = {}) const;
    // Loads every scene and template below the roots (folders of other data skipped) and answers
    // every warning and error met, in file order; empty when the content is clean.
    std::vector<std::string> CheckContent(const std::vector<std::string>& skipFolders);

    const std::vector<std::string>& GetRoots() const { return roots; }

private:
    using References = std::vector<LoadContext::Reference>;
    std::unique_ptr<GameObject> BuildTree(const JsonValue& json, const std::string& file,
                                          const std::string& place, std::string* error, References& refs);
    void CheckReferences(const References& refs, const std::vector<const GameObject*>& trees) const;
    void Report(const std::string& line) const;

    std::vector<std::string> roots;
    std::vector<std::string>* warningSink = nullptr;
    mutable std::set<std::string, std::less<>> missing;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    std::map<std::string, bool, std::less<>> failed;
    int includeDepth = 0;
};

}  // namespace engine
