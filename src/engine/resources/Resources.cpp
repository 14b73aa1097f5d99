// Resources: file lookup across asset roots and the JSON form of objects and components.
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "base/Log.h"
#include "base/TextFile.h"
#include "engine/scene/ComponentRegistry.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// Turns resource paths into files by trying each root in order, and turns JSON files into trees of
// objects. Templates and scenes both go through BuildTree, which calls itself for children and
// goes back through LoadTemplate for an included template. References met on the way are collected
// and checked only when the whole tree or scene stands. Finished templates stay cached and owned
// here, and failed ones are remembered. Faults that stop a build travel up in the error string,
// while the others go through Report to the sink or the log.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (ch == sep) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Takes two or three numbers and leaves out untouched on failure. A missing z becomes 0, so [1, 2]
// gives (1, 2, 0); the scale reader has to replace that 0.
bool ReadVec3(const JsonValue& v, Vec3& out) {
    if (!v.IsArray() || v.Size() < 2 || v.Size() > 3) return false;
    for (size_t i = 0; i < v.Size(); ++i)
        if (!v[i].IsNumber()) return false;
    out = {v[0].AsFloat(), v[1].AsFloat(), v.Size() > 2 ? v[2].AsFloat() : 0.0f};
    return true;
}

// Members of an object's JSON form that the builder reads itself.
constexpr std::string_view kObjectKeys[] = {"template", "name",  "tag",        "active",  "position",
                                            "rotation", "scale", "components", "children"};

// The scene's lookup over detached trees: a name anywhere, or a path from a root.
const GameObject* FindIn(const std::vector<const GameObject*>& trees, std::string_view path) {
    // A bare name is searched tree by tree, each root before its descendants, and the first match
    // wins.
    if (path.find('/') == std::string_view::npos) {
        for (const GameObject* t : trees) {
            if (t->GetName() == path) return t;
            if (const GameObject* g = t->FindDescendant(path)) return g;
        }
        return nullptr;
    }
    // A template is placed under objects of the scene that includes it, so a full scene path may
    // start above the file: it resolves when it passes through one of the file's roots.
    for (size_t start = 0; start < path.size();) {
        // Each segment in turn is tried as a root name. For "Canvas/Menu/Play" in a file whose
        // root is "Menu", "Canvas" matches nothing, start moves to 7, "Menu" matches, and "Play"
        // is looked up below it.
        const size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) break;
        const std::string_view head = path.substr(start, slash - start);
        for (const GameObject* t : trees)
            if (t->GetName() == head)
                if (const GameObject* g = t->Find(path.substr(slash + 1))) return g;
        start = slash + 1;
    }
    return nullptr;
}
}  // namespace

const std::vector<std::string>& Resources::PictureExtensions() {
    static const std::vector<std::string> exts{".png", ".jpg"};
    return exts;
}

const std::vector<std::string>& Resources::ClipExtensions() {
    static const std::vector<std::string> exts{".wav", ".ogg"};
    return exts;
}

void Resources::Report(const std::string& line) const {
    // The sink is a borrowed pointer, so this const method can still append to the caller's list.
    if (warningSink)
        warningSink->push_back(line);
    else
        Log::Error(line);
}

void Resources::NoteMissing(std::string_view what, std::string_view path, const std::string& where) const {
    // emplace answers false for a path already in the set, which ends every repeat here. The set
    // is mutable so that const lookups can note a path.
    if (!missing.emplace(path).second) return;
    Report((where.empty() ? std::string() : where + ": ") + "no " + std::string(what) + " '" +
           std::string(path) + "'");
}

// Must run after the build, since a reference may name an object that comes later in the file.
// Pictures and clips are only resolved to a file here, not loaded.
void Resources::CheckReferences(const References& refs, const std::vector<const GameObject*>& trees) const {
    for (const auto& r : refs) {
        switch (r.ref) {
            case Field::Ref::Picture:
                if (Resolve(r.path, PictureExtensions()).empty()) NoteMissing("picture", r.path, r.place);
                break;
            case Field::Ref::Clip:
                if (Resolve(r.path, ClipExtensions()).empty()) NoteMissing("audio clip", r.path, r.place);
                break;
            case Field::Ref::Child:
                // The path is relative to the object that carries the component, which BuildTree
                // filled in as owner.
                if (r.owner && !r.owner->Find(r.path))
                    Report(r.place + ": no object '" + r.path + "' below '" + r.owner->GetName() + "'");
                break;
            case Field::Ref::SceneObject:
                if (!FindIn(trees, r.path)) Report(r.place + ": no object '" + r.path + "' in this file");
                break;
            case Field::Ref::None:
                break;
        }
    }
}

Resources::Resources(std::vector<std::string> r) : roots(std::move(r)) {}

std::vector<std::string> Resources::DefaultRoots() {
    // A variable that is set but empty counts as unset. Split drops empty pieces, so "a::b" gives
    // the two roots "a" and "b".
    if (const char* env = std::getenv("PLANKFALL_ASSETS"); env && *env) return Split(env, ':');
    return {PF_ASSETS_BUILD, PF_ASSETS_SRC};
}

// Compares whole segments between slashes, so "a/../b" is refused while "a..b" passes. An empty
// path is refused as well, which callers that accept "" have to handle first.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a path with a trailing slash finish: for "a/" start becomes 2, equal to the
    // size, the last part is empty, and the loop breaks.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) const {
    if (!IsSafePath(path)) return {};
    // Roots are the outer loop, so an earlier root wins whatever the extension: x.jpg in the first
    // root is chosen over x.png in the second.
    for (const auto& root : roots) {
        for (const auto& ext : extensions) {
            fs::path p = fs::path(root) / (std::string(path) + ext);
            std::error_code ec;
            // With the error_code overload a path that cannot be examined counts as absent instead
            // of throwing.
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    return {};
}

// Answers nullopt both for an absent file and for an unreadable one, but only the second is
// logged. Callers that must tell them apart call Resolve first.
std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension) const {
    std::string file = Resolve(path, {std::string(extension)});
    if (file.empty()) return std::nullopt;
    std::string text, error;
    if (!TextFile::Read(file, text, &error)) {
        Log::Error(error);
        return std::nullopt;
    }
    return text;
}

// The entry point for a tree that stands alone: its references are checked against that one tree.
// LoadTemplate comes through here, so an included template has its own references checked during
// its own build.
std::unique_ptr<GameObject> Resources::BuildObject(const JsonValue& json, const std::string& file,
                                                   const std::string& place, std::string* error) {
    References refs;
    auto obj = BuildTree(json, file, place, error, refs);
    if (obj) CheckReferences(refs, {obj.get()});
    return obj;
}

// Any failure returns nullptr, and the part already built is freed with its unique_ptr. Children
// add to the same refs list, so the outermost caller checks them all at once.
std::unique_ptr<GameObject> Resources::BuildTree(const JsonValue& json, const std::string& file,
                                                 const std::string& place, std::string* error,
                                                 References& refs) {
    // Writes the message where the fault is found. Outer calls pass a failed child on without
    // writing again, so the innermost place is kept, such as "$.children[2].name".
    auto fail = [&](const std::string& where, const std::string& what) -> std::unique_ptr<GameObject> {
        if (error) *error = file + ": " + where + ": " + what;
        return nullptr;
    };
    if (!json.IsObject()) return fail(place, "an object must be a JSON object");
    // An unknown member is only reported; the build goes on without it.
    for (const auto& [key, v] : json.Members())
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            Report(file + ": " + place + "." + key + ": unknown field");

    std::unique_ptr<GameObject> obj;
    if (const JsonValue* inc = json.Find("template")) {
        // An object may start as a copy of another template, then override what it names.
        if (!inc->IsString() || !IsSafePath(inc->AsString()))
            return fail(place + ".template", "not a resource path");
        // A template enters the cache only once it is built, so one that includes itself would
        // recurse without end. The count starts at 0 and is tested before it is raised: 17 nested
        // includes pass and the next one fails.
        if (includeDepth > 16) return fail(place + ".template", "templates include each other too deeply");
        ++includeDepth;
        const GameObject* base = LoadTemplate(inc->AsString());
        --includeDepth;
        if (!base) return fail(place + ".template", "template '" + inc->AsString() + "' not found or broken");
        // Overrides are written to a clone, so the cached tree stays the same for the next object
        // that includes it.
        obj = base->CloneTree();
    } else {
        obj = std::make_unique<GameObject>();
    }

    // Here and below, a member that is absent leaves the value from the template, or the default
    // of a new object.
    if (const JsonValue* v = json.Find("name")) {
        if (!v->IsString()) return fail(place + ".name", "must be a string");
        obj->SetName(v->AsString());
    }
    if (const JsonValue* v = json.Find("tag")) {
        if (!v->IsString()) return fail(place + ".tag", "must be a string");
        obj->SetTag(v->AsString());
    }
    if (const JsonValue* v = json.Find("active")) {
        if (!v->IsBool()) return fail(place + ".active", "must be true or false");
        obj->SetActive(v->AsBool());
    }
    Vec3 vec;
    if (const JsonValue* v = json.Find("position")) {
        if (!ReadVec3(*v, vec)) return fail(place + ".position", "must be [x, y] or [x, y, z]");
        obj->transform.SetLocalPosition(vec);
    }
    if (const JsonValue* v = json.Find("rotation")) {
        // A single number is a turn about z, the usual 2D case.
        if (v->IsNumber()) {
            obj->transform.SetLocalEulerAngles({0, 0, v->AsFloat()});
        } else {
            if (!ReadVec3(*v, vec)) return fail(place + ".rotation", "must be degrees or [x, y, z] degrees");
            obj->transform.SetLocalEulerAngles(vec);
        }
    }
    if (const JsonValue* v = json.Find("scale")) {
        if (v->IsNumber()) {
            float s = v->AsFloat();
            obj->transform.SetLocalScale({s, s, s});
        } else {
            if (!ReadVec3(*v, vec)) return fail(place + ".scale", "must be a number or [x, y(, z)]");
            // ReadVec3 filled z with 0, which would flatten the object: [2, 3] must become (2, 3,
            // 1). The single number 2 gives (2, 2, 2).
            if (v->Size() == 2) vec.z = 1;
            obj->transform.SetLocalScale(vec);
        }
    }
    if (const JsonValue* comps = json.Find("components")) {
        if (!comps->IsArray()) return fail(place + ".components", "must be an array");
        for (size_t i = 0; i < comps->Size(); ++i) {
            const JsonValue& cj = (*comps)[i];
            std::string where = place + ".components[" + std::to_string(i) + "]";
            if (!cj.IsObject() || !cj["type"].IsString()) return fail(where, "needs a \"type\" string");
            const std::string& type = cj["type"].AsString();
            auto c = ComponentRegistry::Instance().Create(type);
            if (!c) return fail(where, "unknown component type '" + type + "'");
            LoadContext context(file, where);
            // Load declares the component's members to the context, and "enabled" is added after
            // it. CheckUnknown has to follow both, or members that are known would be noted as
            // unknown.
            c->Load(cj, context);
            context.Fields(cj, {Field::Bool("enabled")});
            context.CheckUnknown(cj, {"type"});
            // The component has no owner yet, so this only sets the flag and no scene is told.
            if (const JsonValue* en = cj.Find("enabled"); en && en->IsBool()) c->SetEnabled(en->AsBool());
            for (const std::string& w : context.Warnings()) Report(w);
            for (auto& r : context.References()) {
                // A raw pointer is enough: obj lives on the heap, and adopting it or moving its
                // unique_ptr later does not change its address.
                r.owner = obj.get();
                refs.push_back(std::move(r));
            }
            obj->AddComponent(std::move(c));
        }
    }
    if (const JsonValue* kids = json.Find("children")) {
        if (!kids->IsArray()) return fail(place + ".children", "must be an array");
        for (size_t i = 0; i < kids->Size(); ++i) {
            auto child =
                BuildTree((*kids)[i], file, place + ".children[" + std::to_string(i) + "]", error, refs);
            // One broken child fails the whole tree; the child's call has already filled in the
            // error.
            if (!child) return nullptr;
            obj->AdoptChild(std::move(child));
        }
    }
    return obj;
}

// The result stays owned by the cache, so callers clone it rather than keep or change it. Both
// outcomes are remembered: a broken file is read and reported once, and later requests get nullptr
// at once.
const GameObject* Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates.find(path); it != templates.end()) return it->second.get();
    if (failed.count(path)) return nullptr;
    // Resolving before reading separates the two failures: an absent template ends here without a
    // message, while an unreadable one goes on and is reported as broken.
    std::string file = Resolve(path, {".json"});
    if (file.empty()) {
        failed[std::string(path)] = true;
        return nullptr;
    }
    auto text = ReadText(path);
    JsonError jerr;
    std::optional<JsonValue> json = text ? ParseJson(*text, &jerr) : std::nullopt;
    std::string error;
    std::unique_ptr<GameObject> obj;
    if (!json) {
        error = file + ": " + (text ? jerr.message : "cannot read the file");
    } else {
        // "$" stands for the root of the JSON, and the places of nested members are built up from
        // it.
        obj = BuildObject(*json, file, "$", &error);
    }
    if (!obj) {
        Report("resource '" + std::string(path) + "' is broken: " + error);
        failed[std::string(path)] = true;
        return nullptr;
    }
    GameObject* raw = obj.get();
    templates.emplace(std::string(path), std::move(obj));
    return raw;
}

// Trees collect in a local list and move to out only at the end, so a failed load leaves out as it
// was. What out already holds is kept, as new trees are appended.
bool Resources::LoadScene(std::string_view name, std::vector<std::unique_ptr<GameObject>>& out,
                          std::string* error) {
    std::string path = "scenes/" + std::string(name);
    std::string file = Resolve(path, {".json"});
    if (file.empty()) {
        if (error) *error = "scene '" + std::string(name) + "' not found";
        return false;
    }
    auto text = ReadText(path);
    JsonError jerr;
    auto json = text ? ParseJson(*text, &jerr) : std::nullopt;
    if (!json) {
        if (error) *error = file + ": " + (text ? jerr.message : "cannot read the file");
        return false;
    }
    const JsonValue& objs = (*json)["objects"];
    if (!objs.IsArray()) {
        if (error) *error = file + ": $: a scene needs an \"objects\" array";
        return false;
    }
    std::vector<std::unique_ptr<GameObject>> built;
    References refs;
    std::vector<const GameObject*> trees;
    for (size_t i = 0; i < objs.Size(); ++i) {
        auto o = BuildTree(objs[i], file, "$.objects[" + std::to_string(i) + "]", error, refs);
        if (!o) return false;
        // Taken before the move below; the pointer stays good because moving a unique_ptr leaves
        // the object where it is.
        trees.push_back(o.get());
        built.push_back(std::move(o));
    }
    // Waits for all the roots, so the first object may refer to one in the last.
    CheckReferences(refs, trees);
    for (auto& o : built) out.push_back(std::move(o));
    return true;
}

std::vector<std::string> Resources::ListTree(std::string_view folder,
                                             const std::vector<std::string>& extensions) const {
    // The set sorts the names and merges duplicates: a file found in two roots, or with two of the
    // extensions, is listed once.
    std::set<std::string> names;
    // "" means the whole root here, but IsSafePath refuses it, so it is let through first.
    if (!folder.empty() && !IsSafePath(folder)) return {};
    for (const auto& root : roots) {
        std::error_code ec;
        const fs::path dir = fs::path(root) / std::string(folder);
        if (!fs::is_directory(dir, ec)) continue;
        // An error from the iterator ends the walk of this root only; the next root is still
        // searched.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const fs::path& p = it->path();
            if (std::find(extensions.begin(), extensions.end(), p.extension().string()) == extensions.end())
                continue;
            // Names are relative to the root, not to folder, so they can be passed back to the
            // loaders: scenes/menu.json becomes "scenes/menu".
            names.insert(fs::relative(p, root, ec).replace_extension().generic_string());
        }
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> Resources::CheckContent(const std::vector<std::string>& skipFolders) {
    std::vector<std::string> found;
    std::vector<std::string>* before = warningSink;
    // Collects what Report says during the check. The earlier sink is put back before returning,
    // because found is a local.
    warningSink = &found;
    for (const std::string& path : ListTree("", {".json"})) {
        const std::string top = path.substr(0, path.find('/'));
        // Without a slash, top is the whole path, so files lying directly in a root are skipped
        // along with the named folders.
        if (top == path || std::find(skipFolders.begin(), skipFolders.end(), top) != skipFolders.end())
            continue;
        if (top == "scenes") {
            std::vector<std::unique_ptr<GameObject>> scene;
            std::string error;
            // LoadScene hands its failure back in error, so it is added here; LoadTemplate sends
            // its own through Report. For "scenes/menu" the substr starts at 7 and passes "menu".
            if (!LoadScene(path.substr(top.size() + 1), scene, &error)) found.push_back(error);
        } else {
            LoadTemplate(path);
        }
    }
    warningSink = before;
    return found;
}

// Looks at one level only, and unlike ListTree it answers nothing for an empty folder. Each name
// is the folder as given plus the file's stem, so it can be loaded again as a path.
std::vector<std::string> Resources::ListFolder(std::string_view folder,
                                               const std::vector<std::string>& extensions) const {
    std::set<std::string> names;
    if (!IsSafePath(folder)) return {};
    for (const auto& root : roots) {
        std::error_code ec;
        fs::path dir = fs::path(root) / std::string(folder);
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (!e.is_regular_file(ec)) continue;
            std::string ext = e.path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
            names.insert(std::string(folder) + "/" + e.path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
