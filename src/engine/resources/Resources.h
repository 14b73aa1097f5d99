// Resources: loads by resource path ("Levels/level7", "Audio/BGM") from the asset folders.
// A missing resource answers empty without a message (callers treat absence as normal); a
// malformed file is logged with the file and the place where it broke, and also answers empty.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Resources {
public:
    // Folders searched in order (built assets before source assets).
    explicit Resources(std::vector<std::string> roots);
    // $PLANKFALL_ASSETS (':'-separated) if set, else the build's asset folders.
    static std::vector<std::string> DefaultRoots();
    // Resource paths are relative, '/'-separated names; no "..", no absolute paths, no backslashes.
    static bool IsSafePath(std::string_view path);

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

    // Builds one object tree from its JSON form. file and the place are used in error messages.
    std::unique_ptr<GameObject> BuildObject(const JsonValue& json, const std::string& file,
                                            const std::string& place, std::string* error);

    const std::vector<std::string>& GetRoots() const { return roots; }

private:
    std::vector<std::string> roots;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    std::map<std::string, bool, std::less<>> failed;
    int includeDepth = 0;
};

}  // namespace engine
