// LevelDoc: edits on the JSON trees in the generator's own shapes, so a saved level reads like a
// generated one; undo keeps whole snapshots (a level is a few kilobytes).
#include "editor/LevelDoc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "level/LevelConfig.h"

namespace editor {

namespace {

// Only SetTipLine needs this, to turn the radians of atan2 into the degrees the level files hold.
constexpr double kPi = 3.14159265358979323846;
// The generator's proportions, canvas px: the lead's centre above the surface it stands on, and
// the flag (its trigger a low slab from 30 px below the surface to 12 px above).
constexpr double kLeadAbove = 57.6;
// With the flag's centre half its height (130.56) above the surface, the trigger's offset of
// -139.56 and height of 42 give a slab from -30 to 12 around that surface.
constexpr double kFlagW = 174.08, kFlagH = 261.12;
// The generator draws at a small scale and blows it up 1.6 times; the palette's pieces are its
// usual sizes at screen scale, and ground runs down to the screen's bottom edge as there.
constexpr double kScale = 1.6;
// Half of the 1920 px screen height below the middle, with y pointing up. A ground piece whose
// surface is at y gets the height y - kBottom, so a surface at 0 gives 960.
constexpr double kBottom = -960;
// Design units to canvas px, rounded to hundredths so that the product leaves no floating point
// tail in the files: L(2.0) is 320, L(0.64) is 102.4.
double L(double designUnits) { return std::round(designUnits * kScale * 100 * 100) / 100; }

// Rounds half away from zero to the given number of decimals. Level px are kept to 2 places and
// plank points to 4, so repeated drags do not pile up long fractions in the JSON.
double Round(double v, int places) {
    const double s = std::pow(10.0, places);
    double r = std::round(v * s) / s;
    return r == 0 ? 0.0 : r;  // no "-0.0" in the files
}

// Reads in binary mode so line ends arrive unchanged. When the file cannot be opened, out keeps
// its old content and the result is false.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// Takes doubles, so even whole numbers are stored as floating point values. Places that want
// integers in the file build their array directly, as the lead's rotation does.
Json Pair(double a, double b) { return Json::array({a, b}); }

// The order is fixed: RectTransform first, Image second. NewLevel reaches the image as element 1
// to tint the tip line, so another component must not be put between them.
Json Image(const std::string& sprite, double w, double h) {
    return Json::array({Json{{"type", "RectTransform"}, {"size", Pair(w, h)}},
                        Json{{"type", "Image"}, {"sprite", sprite}, {"raycastTarget", false}}});
}

// The friction of 0.6 holds for the plain pieces; the two special planks pass 0.8.
Json Box(double w, double h, double friction = 0.6) {
    return Json{{"type", "BoxCollider2D"}, {"size", Pair(w, h)}, {"friction", friction}};
}

// Appends the entries of b to a copy of a, one by one, so the result is a flat component list and
// not a list inside a list.
Json Concat(Json a, const Json& b) {
    for (const Json& x : b) a.push_back(x);
    return a;
}

// Returns the first component of that type, or nullptr when there is none or the object has no
// components at all. The pointer leads into obj and lasts only until that components array grows,
// shrinks or is replaced.
Json* FindComponent(Json& obj, const std::string& type) {
    if (!obj.contains("components")) return nullptr;
    for (Json& c : obj["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The fixed points of a level. PieceNames leaves them out, and moving, turning, resizing, cutting
// and deleting refuse them by name; they change through SetMarker and SetTipLine instead.
const char* const kMarkers[] = {"tipLine", "scissor", "leadPoint", "plankPoint", "endPoint"};

bool IsMarker(const std::string& name) {
    for (const char* m : kMarkers)
        if (name == m) return true;
    return false;
}

// Lets hand-written files hold a wrong type without an exception: whatever is not a number, null
// included, becomes the fallback.
double Num(const Json& j, double fallback = 0) { return j.is_number() ? j.get<double>() : fallback; }

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<PieceKind>& PaletteKinds() {
    static const std::vector<PieceKind> kinds = {
        PieceKind::Ground, PieceKind::Boardwalk,  PieceKind::Wall,
        PieceKind::Ledge,  PieceKind::StoneLedge, PieceKind::Block,
        PieceKind::Crate,  PieceKind::Lift11,     PieceKind::Platform16};
    return kinds;
}

// These names are also the stems of piece names in AddPiece, such as ground1, so changing one
// changes what new levels contain.
const char* PieceKindName(PieceKind kind) {
    switch (kind) {
        case PieceKind::Ground:
            return "ground";
        case PieceKind::Boardwalk:
            return "boardwalk";
        case PieceKind::Wall:
            return "wall";
        case PieceKind::Ledge:
            return "ledge";
        case PieceKind::StoneLedge:
            return "stoneLedge";
        case PieceKind::Block:
            return "block";
        case PieceKind::Crate:
            return "crate";
        case PieceKind::Lift11:
            return "special11";
        case PieceKind::Platform16:
            return "platform16";
    }
    // Reached only by a value outside the enum, since each kind returns from its case.
    return "piece";
}

// Level and plank come from two JSON files, while the tuning comes from the LevelConfig table
// under the same number. On failure the result is nullopt and error, if given, says which file or
// rule was the cause.
std::optional<LevelDoc> LevelDoc::LoadShipped(const std::string& levelsDir, int n, std::string* error) {
    if (n < 1 || n > 30) {
        if (error) *error = "level numbers run from 1 to 30";
        return std::nullopt;
    }
    std::string levelText, plankText;
    const std::string lf = levelsDir + "/level" + std::to_string(n) + ".json";
    const std::string pf = levelsDir + "/plank" + std::to_string(n) + ".json";
    if (!ReadFile(lf, levelText) || !ReadFile(pf, plankText)) {
        if (error) *error = "cannot read " + lf + " or " + pf;
        return std::nullopt;
    }
    std::string why;
    auto l = ParseLevelJson(levelText, &why);
    // The plank is parsed only after the level parsed, so a message about the level is not
    // overwritten by a second one.
    auto p = l ? ParseLevelJson(plankText, &why) : std::nullopt;
    if (!l || !p || !l->is_object() || !p->is_object()) {
        if (error) *error = (l ? pf : lf) + ": " + (why.empty() ? "not an object" : why);
        return std::nullopt;
    }
    LevelDoc doc;
    doc.number = n;
    doc.level = std::move(*l);
    doc.plank = std::move(*p);
    const LevelConfig cfg = LevelConfig::BuildTable().at(n);
    doc.tuning = {cfg.sliceCount, cfg.leadInterval, cfg.plankForce};
    // Numbering starts from the count of children, markers included. With 8 children the first
    // added piece tries 9, which is usually free; AddPiece still checks for a clash.
    doc.pieceCount = int(doc.level.value("children", Json::array()).size());
    return doc;
}

std::optional<LevelDoc> LevelDoc::LoadBundle(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadFile(path, text)) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    auto doc = FromBundleText(text, error);
    // FromBundleText has already filled error when it returns nothing, so the path can be put in
    // front of its message.
    if (!doc && error) *error = path + ": " + *error;
    return doc;
}

// Reads what BundleText writes: one object with the three tuning values, the level and the plank.
// All of it is checked before a document is returned, and number is left at its default because a
// bundle carries none.
std::optional<LevelDoc> LevelDoc::FromBundleText(const std::string& text, std::string* error) {
    std::string why;
    auto j = ParseLevelJson(text, &why);
    // Fills error when the caller wants it and returns nullopt, so each check below can refuse the
    // file in a single statement.
    auto fail = [&](std::string m) {
        if (error) *error = std::move(m);
        return std::nullopt;
    };
    if (!j) return fail(why);
    // The object test must come first, as indexing by key throws on an array or a number. On an
    // object a missing key yields null, which then fails is_object like any wrong type.
    if (!j->is_object() || !(*j)["level"].is_object() || !(*j)["plank"].is_object())
        return fail("a level file holds the objects \"level\" and \"plank\"");
    LevelDoc doc;
    doc.level = (*j)["level"];
    doc.plank = (*j)["plank"];
    // A missing entry is null and is refused by the integer test, and so is 3.0, which the parser
    // stores as floating point. The type is tested before get so that get cannot throw.
    const Json& s = (*j)["sliceCount"];
    if (!s.is_number_integer() || s.get<int>() < 1 || s.get<int>() > 9)
        return fail("\"sliceCount\" must be a whole number from 1 to 9");
    doc.tuning.sliceCount = s.get<int>();
    // The fallback of -1 lies outside the permitted range, so a missing or non-numeric value is
    // refused by the checks below without a test of its own.
    doc.tuning.leadInterval = Num((*j)["leadInterval"], -1);
    doc.tuning.plankForce = Num((*j)["plankForce"], -1);
    if (doc.tuning.leadInterval < 0 || doc.tuning.leadInterval > 10)
        return fail("\"leadInterval\" must be from 0 to 10 seconds");
    if (doc.tuning.plankForce < 0 || doc.tuning.plankForce > 100)
        return fail("\"plankForce\" must be from 0 to 100");
    // At least one plank: a level without one is refused for it.
    for (size_t b = 0, n = std::max<size_t>(1, doc.PlankCount()); b < n; ++b) {
        // An empty string from CheckPlankShape means the shape is accepted. The planks are checked
        // one by one, and the message numbers them from 1 only when there are several.
        const std::string shape = CheckPlankShape(doc.PlankPaths(b));
        if (!shape.empty()) return fail((n > 1 ? "plank " + std::to_string(b + 1) : "plank") + ": " + shape);
    }
    doc.pieceCount = int(doc.level.value("children", Json::array()).size());
    return doc;
}

// Writes the five keys FromBundleText reads; a key added to one must be added to the other.
std::string LevelDoc::BundleText() const {
    Json b;
    b["sliceCount"] = tuning.sliceCount;
    b["leadInterval"] = tuning.leadInterval;
    b["plankForce"] = tuning.plankForce;
    b["level"] = level;
    b["plank"] = plank;
    return WriteLevelJson(b);
}

// Builds a complete level by hand, then uses the ordinary edits for the ground and clears their
// traces from the undo list. The children go in the generator's order: markers, pieces, end point
// last.
LevelDoc LevelDoc::NewLevel() {
    LevelDoc doc;
    Json kids = Json::array();
    kids.push_back(Json{{"name", "tipLine"},
                        {"active", false},
                        {"position", Pair(0.0, 0.0)},
                        {"rotation", 0.0},
                        {"components", Concat(Json::array({Json{{"type", "Canvas"},
                                                                {"overrideSorting", true},
                                                                {"sortingLayerName", "Effect"},
                                                                {"sortingOrder", 0}}}),
                                              [] {
                                                  Json im = Image("Sprites/Level/tip_line", 200.0, 48.0);
                                                  // Element 1 is the Image component that Image() puts
                                                  // after the RectTransform; the four values are red,
                                                  // green, blue and alpha.
                                                  im[1]["color"] = Json::array({1, 0.95, 0.4, 0.95});
                                                  return im;
                                              }())}});
    kids.push_back(Json{{"name", "scissor"},
                        {"active", false},
                        {"components", Concat(Json::array({Json{{"type", "Canvas"},
                                                                {"overrideSorting", true},
                                                                {"sortingLayerName", "Effect"},
                                                                {"sortingOrder", 1}}}),
                                              Image("Sprites/UI/scissors", 100.0, 100.0))}});
    // The lead's y is its centre height above a surface at 0, which is where the ground added
    // below has its top.
    kids.push_back(Json{{"name", "leadPoint"}, {"position", Pair(-400.0, kLeadAbove)}});
    kids.push_back(Json{{"name", "plankPoint"}, {"position", Pair(0.0, 200.0)}});
    doc.level = Json{
        {"name", "level0"},
        {"components", Json::array({Json{{"type", "Canvas"},
                                         {"overrideSorting", true},
                                         {"sortingLayerName", "Background"},
                                         {"sortingOrder", 1}},
                                    Json{{"type", "RectTransform"}, {"size", Json::array({1080, 1920})}}})},
        {"children", kids}};
    // Ground across the screen with its surface at 0: the lead stands on it at the left.
    doc.AddPiece(PieceKind::Ground, 0.0, 0.0);
    // The name relies on this being the first piece, numbered 1. AddPiece made it 320 wide and 960
    // high with its centre at y -480; widening to 1080 spans the screen from -540 to 540, and the
    // unchanged height leaves the grass strip where it is.
    doc.ResizePiece("ground1", 1080.0, -kBottom);
    // Appended after the ground because AddPiece puts a piece before endPoint, or at the end while
    // there is none yet. Either way endPoint ends up last.
    doc.level["children"].push_back(
        Json{{"name", "endPoint"},
             {"tag", "endPoint"},
             {"position", Pair(400.0, kFlagH / 2)},
             {"components",
              Json::array(
                  {Json{{"type", "BoxCollider2D"},
                        {"size", Pair(100.0, 42.0)},
                        {"offset", Json::array({0, -kFlagH / 2 - 9})},
                        {"isTrigger", true}},
                   Json{{"type", "RectTransform"}, {"size", Pair(kFlagW, kFlagH)}},
                   Json{{"type", "Toggle"}, {"isOn", false}, {"interactable", false}, {"graphic", "on"}}})},
             {"children",
              Json::array(
                  {Json{{"name", "off"}, {"components", Image("Sprites/Level/flag_off", kFlagW, kFlagH)}},
                   Json{{"name", "on"}, {"components", Image("Sprites/Level/flag_on", kFlagW, kFlagH)}}})}});
    // Corners run counterclockwise from the lower left about the origin: rect(3.0, 0.48) goes from
    // (-1.5, -0.24) to (1.5, 0.24). These are the plank's own units, not level px.
    auto rect = [](double w, double h) {
        return Json::array(
            {Pair(-w / 2, -h / 2), Pair(w / 2, -h / 2), Pair(w / 2, h / 2), Pair(-w / 2, h / 2)});
    };
    doc.plank = Json{{"name", "plank"},
                     {"tag", "plank"},
                     {"components", Json::array({Json{{"type", "Rigidbody2D"},
                                                      {"bodyType", "Kinematic"},
                                                      {"useAutoMass", true},
                                                      {"gravityScale", 1},
                                                      {"angularDrag", 0.2}},
                                                 Json{{"type", "PolygonCollider2D"},
                                                      {"paths", Json::array({rect(3.0, 0.48)})},
                                                      {"density", 1},
                                                      {"friction", 0.6}},
                                                 Json{{"type", "SpriteRenderer"},
                                                      {"sprite", "Sprites/Planks/plank_wood"},
                                                      {"sortingLayerName", "Plank"}},
                                                 Json{{"type", "SpriteMesh2D"}},
                                                 Json{{"type", "Cleavix"}, {"textureType", "Sprite"}}})}};
    // AddPiece and ResizePiece above each recorded an undo step and raised the revision. Without
    // this, undoing in a fresh level would take its ground away.
    doc.undo.clear();
    doc.revision = 0;
    return doc;
}

// Finds the first child with that name. The pointer leads into the children array, so it must not
// be used after a child is inserted or erased, or after Restore.
Json* LevelDoc::Child(const std::string& name) {
    if (!level.contains("children")) return nullptr;
    for (Json& c : level["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The cast is sound because Child only looks and adds no keys; it tests for children with contains
// before indexing.
const Json* LevelDoc::FindChild(const std::string& name) const {
    return const_cast<LevelDoc*>(this)->Child(name);
}

std::vector<std::string> LevelDoc::PieceNames() const {
    std::vector<std::string> out;
    if (!level.contains("children")) return out;
    for (const Json& c : level["children"]) {
        const std::string n = c.value("name", "");
        // endSpecial is the trigger of a moving platform. MovePiece and DeletePiece carry it along
        // with the platform, so it is not listed as a piece of its own.
        if (!IsMarker(n) && n != "endSpecial") out.push_back(n);
    }
    return out;
}

// Takes the state from before the edit. The redo list is dropped because its states followed from
// a document that the new edit has just left behind.
void LevelDoc::Commit(State before) {
    undo.push_back(std::move(before));
    redo.clear();
    ++revision;
}

// The frame of every edit: change returns "" for success or the reason for refusal. A refusal
// restores the snapshot, so change may alter the trees before it finds a problem, and neither undo
// nor the revision moves. Calling one edit inside another would record two undo steps.
template <class F>
std::string LevelDoc::Edit(F&& change) {
    State before = Snapshot();
    std::string why = change();
    if (!why.empty()) {
        Restore(std::move(before));
        return why;
    }
    Commit(std::move(before));
    return "";
}

// The offsets are in level px and are added to the stored place, which makes this a relative move,
// while SetMarker sets an absolute one.
std::string LevelDoc::MovePiece(const std::string& name, double dx, double dy) {
    return Edit([&]() -> std::string {
        Json* c = Child(name);
        if (!c || IsMarker(name)) return "no piece named " + name;
        Json& pos = (*c)["position"];
        // Indexing a piece that has no position creates a null entry, which is replaced by the
        // origin here before the offset is added.
        if (!pos.is_array() || pos.size() < 2) pos = Pair(0.0, 0.0);
        pos[0] = Round(Num(pos[0]) + dx, 2);
        pos[1] = Round(Num(pos[1]) + dy, 2);
        // A moving platform's trigger travels with it.
        if (FindComponent(*c, "specialPlank16Control"))
            if (Json* end = Child("endSpecial"); end && (*end)["position"].is_array()) {
                (*end)["position"][0] = Round(Num((*end)["position"][0]) + dx, 2);
                (*end)["position"][1] = Round(Num((*end)["position"][1]) + dy, 2);
            }
        return "";
    });
}

// Sets the absolute angle, brought into the range above -180 up to 180: 270 becomes -90, and -180
// becomes 180. An upright piece has no rotation key at all, which CutGap relies on.
std::string LevelDoc::RotatePiece(const std::string& name, double degrees) {
    return Edit([&]() -> std::string {
        Json* c = Child(name);
        if (!c || IsMarker(name)) return "no piece named " + name;
        if (!std::isfinite(degrees)) return "the angle is not a number";
        // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction
        // in either direction is enough.
        double d = std::fmod(degrees, 360.0);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        // The test uses the rounded angle, so 360 and 0.004 both count as upright and no zero
        // rotation is written.
        if (Round(d, 2) == 0)
            c->erase("rotation");
        else
            (*c)["rotation"] = Round(d, 2);
        return "";
    });
}

// The position is not touched, so the piece grows or shrinks evenly about its centre. Collider and
// image get the same size, to keep what is seen and what is hit alike.
std::string LevelDoc::ResizePiece(const std::string& name, double w, double h) {
    return Edit([&]() -> std::string {
        Json* c = Child(name);
        if (!c || IsMarker(name)) return "no piece named " + name;
        // Written as a negated condition so that NaN, for which each comparison is false, is
        // refused too.
        if (!(w >= 10 && h >= 10 && w <= 4000 && h <= 4000)) return "a piece is 10 to 4000 px on each side";
        w = Round(w, 2);
        h = Round(h, 2);
        // Stands for no change in height, so that the children stay put when the piece has no
        // RectTransform to tell its former height.
        double oldH = h;
        if (Json* rt = FindComponent(*c, "RectTransform")) {
            // Has to be read before the next statement overwrites the size.
            oldH = Num((*rt)["size"][1], h);
            (*rt)["size"] = Pair(w, h);
        }
        if (Json* box = FindComponent(*c, "BoxCollider2D")) (*box)["size"] = Pair(w, h);
        // The top strip (grass, deck) keeps its height and stays on the top edge.
        if (c->contains("children"))
            for (Json& k : (*c)["children"]) {
                if (Json* rt = FindComponent(k, "RectTransform")) (*rt)["size"][0] = w;
                // Child positions are relative to the centre, so the top edge moves by half the
                // change in height. From 960 to 1000 px, a strip at 432 goes to 452 and is still
                // 48 below the edge.
                if (k["position"].is_array())
                    k["position"][1] = Round(Num(k["position"][1]) + (h - oldH) / 2, 2);
            }
        return "";
    });
}

// For most kinds (x, y) is the centre of the new piece; for ground and boardwalk it is the middle
// of the surface. The name chosen is written to added only on success.
std::string LevelDoc::AddPiece(PieceKind kind, double x, double y, std::string* added) {
    return Edit([&]() -> std::string {
        if (!level["children"].is_array()) return "the level has no children list";
        std::string name;
        // The search starts at the raised counter and goes up until a name is free. The counter
        // itself moves by one per call, however many names were taken.
        for (int k = ++pieceCount;; ++k) {
            // The two special kinds try their bare name first and get a number only if it is
            // taken: with the counter at 7, special11 is followed by special118.
            name =
                std::string(PieceKindName(kind)) + (kind == PieceKind::Lift11 || kind == PieceKind::Platform16
                                                        ? (k == pieceCount ? "" : std::to_string(k))
                                                        : std::to_string(k));
            if (!Child(name)) break;
        }
        // The limit covers both kinds together, since they share the tag plankSpecial: a lift also
        // rules out a moving platform.
        if (kind == PieceKind::Lift11 || kind == PieceKind::Platform16)
            for (const std::string& n : PieceNames()) {
                const Json* c = FindChild(n);
                if (c->value("tag", "") == "plankSpecial") return "a level has at most one special plank";
            }
        Json o;
        const Json pos = Pair(Round(x, 2), Round(y, 2));
        switch (kind) {
            case PieceKind::Ground:
            case PieceKind::Boardwalk: {
                // (x, y) is the middle of the surface; the body runs down to the screen's edge.
                const double w = L(2.0), h = std::max(L(0.64), y - kBottom);
                const bool deck = kind == PieceKind::Boardwalk;
                // Positions are centres, so the body is placed half its height under the surface:
                // y 0 gives a height of 960 and a centre at -480. The height is at least 102.4,
                // which leaves room for the strip when y is near the bottom edge. The deck's
                // strip, 51.2 high and 25.6 down, ends flush with the surface; the grass, 102.4
                // high and 48 down, rises 3.2 above it.
                o = Json{{"name", name},
                         {"tag", deck ? "plankGround" : "ground"},
                         {"position", Pair(Round(x, 2), Round(y - h / 2, 2))},
                         {"components",
                          Concat(Json::array({Box(w, h)}), Image("Sprites/Level/ground_fill", w, h))},
                         {"children",
                          Json::array(
                              {Json{{"name", deck ? "deck" : "top"},
                                    {"position", Json::array({0, deck ? h / 2 - 25.6 : h / 2 - 48})},
                                    {"components", deck ? Image("Sprites/Planks/plank_wood_dark", w, 51.2)
                                                        : Image("Sprites/Level/ground_top", w, 102.4)}}})}};
                break;
            }
            // An upright box of 48 by 256 px.
            case PieceKind::Wall:
                o = Json{{"name", name},
                         {"tag", "ground"},
                         {"position", pos},
                         {"components", Concat(Json::array({Box(L(0.3), L(1.6))}),
                                               Image("Sprites/Level/wall", L(0.3), L(1.6)))}};
                break;
            case PieceKind::Ledge:
            // Both ledges are 240 by 48 px and differ only in their sprite.
            case PieceKind::StoneLedge: {
                const char* sprite =
                    kind == PieceKind::Ledge ? "Sprites/Level/platform" : "Sprites/Level/platform_stone";
                o = Json{{"name", name},
                         {"tag", "ground"},
                         {"position", pos},
                         {"components",
                          Concat(Json::array({Box(L(1.5), L(0.3))}), Image(sprite, L(1.5), L(0.3)))}};
                break;
            }
            case PieceKind::Block:
            // Both blocks are squares of 160 px and differ only in their sprite.
            case PieceKind::Crate: {
                const char* sprite =
                    kind == PieceKind::Block ? "Sprites/Level/block_stone" : "Sprites/Level/block_crate";
                o = Json{{"name", name},
                         {"tag", "ground"},
                         {"position", pos},
                         {"components",
                          Concat(Json::array({Box(L(1.0), L(1.0))}), Image(sprite, L(1.0), L(1.0)))}};
                break;
            }
            // A kinematic body of 76.8 by 80 px, so gravity and collisions do not move it; its
            // control component is what marks it as this kind.
            case PieceKind::Lift11:
                o = Json{
                    {"name", name},
                    {"tag", "plankSpecial"},
                    {"position", pos},
                    {"components",
                     Concat(
                         Json::array(
                             {Json{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"useAutoMass", true}},
                              Box(L(0.48), L(0.5), 0.8), Json{{"type", "specialPlank11Control"}}}),
                         Image("Sprites/Planks/plank_red", L(0.48), L(0.5)))}};
                break;
            // A kinematic slab of 416 by 80 px. Its target moveToX lies 160 px to the right of x,
            // the same x at which the endSpecial trigger is placed below.
            case PieceKind::Platform16:
                o = Json{{"name", name},
                         {"tag", "plankSpecial"},
                         {"position", pos},
                         {"components",
                          Concat(Json::array({Json{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                              Box(L(2.6), L(0.5), 0.8),
                                              Json{{"type", "specialPlank16Control"},
                                                   {"moveToX", Round(x + L(1.0), 2)},
                                                   {"moveDuration", 2}}}),
                                 Image("Sprites/Planks/plank_blue", L(2.6), L(0.5)))}};
                break;
        }
        // Before the end point, which the generator writes last.
        Json& kids = level["children"];
        // Stays at the end of the list when the level has no endPoint, which is the case while
        // NewLevel adds its ground.
        auto at = kids.end();
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if (it->value("name", "") == "endPoint") at = it;
        kids.insert(at, o);
        // The insertion above invalidated the iterators, so the place is counted afresh from the
        // end. That puts the trigger directly after its platform and expects endPoint to be the
        // last child.
        if (kind == PieceKind::Platform16)
            kids.insert(kids.end() - (Child("endPoint") ? 1 : 0),
                        Json{{"name", "endSpecial"},
                             {"position", Pair(Round(x + L(1.0), 2), Round(y, 2))},
                             {"components", Json::array({Json{{"type", "BoxCollider2D"},
                                                              {"size", Pair(L(0.4), L(1.2))},
                                                              {"isTrigger", true}}})}});
        if (added) *added = name;
        return "";
    });
}

// Deleting a moving platform also removes its trigger, within the same undo step, so one undo
// brings both back.
std::string LevelDoc::DeletePiece(const std::string& name) {
    return Edit([&]() -> std::string {
        if (IsMarker(name)) return name + " belongs to every level and cannot be deleted";
        Json& kids = level["children"];
        const Json* c = Child(name);
        if (!c) return "no piece named " + name;
        // Settled before the loop, because erasing shifts the array and c no longer points to the
        // piece afterwards.
        const bool platform = FindComponent(*const_cast<Json*>(c), "specialPlank16Control") != nullptr;
        // After an erase the next child slides into the same index, so i steps back once. At index
        // 0 the unsigned value wraps round and the loop's increment brings it back to 0.
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].value("name", "") == name || (platform && kids[i].value("name", "") == "endSpecial"))
                kids.erase(kids.begin() + long(i--));
        return "";
    });
}

// Splits a piece at two level x positions, given in either order. A 320 px ground centred at 0
// with a gap from -20 to 40 becomes one part of 140 px centred at -90 and one of 120 px centred at
// 100.
std::string LevelDoc::CutGap(const std::string& name, double x0, double x1) {
    return Edit([&]() -> std::string {
        Json* c = Child(name);
        if (!c || IsMarker(name)) return "no piece named " + name;
        Json* box = FindComponent(*c, "BoxCollider2D");
        // A turned piece is refused because the cut is reckoned along the level's x axis. The mere
        // presence of a rotation key counts, which is why RotatePiece erases it at 0.
        if (!box || c->contains("rotation"))
            return "only a level box piece that is not turned can have a gap cut";
        // The collider's width decides the span, not that of the image.
        const double w = Num((*box)["size"][0]), cx = Num((*c)["position"][0]);
        const double left = cx - w / 2, right = cx + w / 2;
        if (x0 > x1) std::swap(x0, x1);
        if (!(x0 - left >= 10 && right - x1 >= 10 && x1 - x0 >= 10))
            return "the gap must lie inside the piece and leave 10 px on each side";
        // The left part stays the piece; the right part is a copy under a new name.
        Json rest = *c;
        // Gives a piece the span from a to b: new centre, and the same width for collider, image
        // and the strips on top. Heights and child positions stay, as the cut is only horizontal.
        auto setSpan = [](Json& piece, double a, double b) {
            piece["position"][0] = Round((a + b) / 2, 2);
            for (const char* type : {"BoxCollider2D", "RectTransform"})
                if (Json* comp = FindComponent(piece, type)) (*comp)["size"][0] = Round(b - a, 2);
            if (piece.contains("children"))
                for (Json& k : piece["children"])
                    if (Json* rt = FindComponent(k, "RectTransform")) (*rt)["size"][0] = Round(b - a, 2);
        };
        setSpan(*c, left, x0);
        setSpan(rest, x1, right);
        // The new part keeps the stem of the name: ground1 is stripped to ground, and the counter
        // then supplies a free number.
        std::string base = name;
        while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
        std::string other;
        for (int k = ++pieceCount;; ++k)
            if (!Child(other = base + std::to_string(k))) break;
        rest["name"] = other;
        Json& kids = level["children"];
        // The right part goes directly after the left one in the list. The loop has to stop there,
        // since the insertion invalidates the iterator, and c as well.
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if (it->value("name", "") == name) {
                kids.insert(it + 1, rest);
                break;
            }
        return "";
    });
}

// The shared way to place a marker at an absolute position. The optional extra change runs inside
// the same edit, so position and facing are undone together.
std::string LevelDoc::SetMarker(const char* name, double x, double y,
                                const std::function<void(Json&)>& more) {
    return Edit([&]() -> std::string {
        Json* c = Child(name);
        if (!c) return std::string("the level has no ") + name;
        (*c)["position"] = Pair(Round(x, 2), Round(y, 2));
        if (more) more(*c);
        return "";
    });
}

// Facing left is written as a half turn about the y axis, which mirrors the figure; facing right
// is the state without a rotation key.
std::string LevelDoc::SetLead(double x, double y, bool facingLeft) {
    return SetMarker("leadPoint", x, y, [facingLeft](Json& c) {
        if (facingLeft)
            c["rotation"] = Json::array({0, 180, 0});
        else
            c.erase("rotation");
    });
}

// The position is the middle of the flag, not its foot: on a surface at 0 it lies at 130.56.
std::string LevelDoc::SetEnd(double x, double y) { return SetMarker("endPoint", x, y, nullptr); }

std::string LevelDoc::SetPlankAt(double x, double y) { return SetMarker("plankPoint", x, y, nullptr); }

// Turns two end points into the middle, angle and length of one stretched image. From (0, 0) to
// (100, 100) that is position (50, 50), rotation 45 and width 141.42; the height stays as it was.
std::string LevelDoc::SetTipLine(double ax, double ay, double bx, double by) {
    return Edit([&]() -> std::string {
        Json* c = Child("tipLine");
        if (!c) return "the level has no tipLine";
        (*c)["position"] = Pair(Round((ax + bx) / 2, 2), Round((ay + by) / 2, 2));
        (*c)["rotation"] = Round(std::atan2(by - ay, bx - ax) * 180 / kPi, 2);
        if (Json* rt = FindComponent(*c, "RectTransform"))
            (*rt)["size"][0] = Round(std::hypot(bx - ax, by - ay), 2);
        return "";
    });
}

// Returns the object that carries the polygon collider of plank number which, counted from 0, or
// nullptr past the last one.
Json* LevelDoc::PlankObject(size_t which) {
    // One plank, or a holder of several (their points relative to each one's own place).
    if (FindComponent(plank, "PolygonCollider2D")) return which == 0 ? &plank : nullptr;
    // Counts only children that have a polygon collider; others in the holder are passed over and
    // do not shift the numbering.
    size_t n = 0;
    if (plank.contains("children"))
        for (Json& k : plank["children"])
            if (FindComponent(k, "PolygonCollider2D") && n++ == which) return &k;
    return nullptr;
}

Json* LevelDoc::PlankCollider(size_t which) {
    Json* o = PlankObject(which);
    return o ? FindComponent(*o, "PolygonCollider2D") : nullptr;
}

const Json* LevelDoc::PlankCollider(size_t which) const {
    return const_cast<LevelDoc*>(this)->PlankCollider(which);
}

// Asks for one plank after another until there is none, so it follows the same numbering as
// PlankObject. The result is 0 when no polygon collider is found.
size_t LevelDoc::PlankCount() const {
    size_t n = 0;
    while (PlankCollider(n)) ++n;
    return n;
}

// Only planks inside a holder have an offset. For a single plank the result is (0, 0) even if the
// object holds a position.
Vec2d LevelDoc::PlankOffset(size_t which) const {
    const Json* o = const_cast<LevelDoc*>(this)->PlankObject(which);
    if (!o || o == &plank || !o->contains("position") || !(*o)["position"].is_array()) return {0, 0};
    return {Num((*o)["position"][0]), Num((*o)["position"][1])};
}

// Ring 0 is the outline and the later ones are holes. The result is a copy; changes reach the
// document only through SetPlankPaths.
std::vector<Ring> LevelDoc::PlankPaths(size_t which) const {
    std::vector<Ring> out;
    const Json* c = PlankCollider(which);
    if (!c || !(*c)["paths"].is_array()) return out;
    for (const Json& path : (*c)["paths"]) {
        Ring r;
        if (path.is_array())
            for (const Json& p : path)
                if (p.is_array() && p.size() >= 2) r.push_back({Num(p[0]), Num(p[1])});
        // A path that is not an array still adds an empty ring, so that ring k remains paths[k].
        out.push_back(std::move(r));
    }
    return out;
}

// All changes to the plank's shape end here, which makes this the one place where they are
// rounded, checked and recorded for undo.
std::string LevelDoc::SetPlankPaths(const std::vector<Ring>& paths, size_t which) {
    return Edit([&]() -> std::string {
        Json* c = PlankCollider(which);
        if (!c) return "the plank has no polygon collider";
        // Rounding comes before the check, so the shape that is judged is the one that gets saved:
        // two close points may become one through rounding.
        std::vector<Ring> rounded = paths;
        for (Ring& r : rounded)
            for (Vec2d& p : r) p = {Round(p.x, 4), Round(p.y, 4)};
        std::string why = CheckPlankShape(rounded);
        if (!why.empty()) return why;
        // Untouched points keep their written form (an integer stays an integer).
        const std::vector<Ring> old = PlankPaths(which);
        Json out = Json::array();
        for (size_t k = 0; k < rounded.size(); ++k) {
            Json path = Json::array();
            for (size_t i = 0; i < rounded[k].size(); ++i) {
                const Vec2d p = rounded[k][i];
                // Points are compared by index. After an insertion at 2, points 0 and 1 keep their
                // form while the ones that moved up are written anew. The old paths are read here,
                // so they must not be replaced before the loops are done.
                if (k < old.size() && i < old[k].size() && old[k][i].x == p.x && old[k][i].y == p.y &&
                    (*c)["paths"][k][i].is_array())
                    path.push_back((*c)["paths"][k][i]);
                else
                    path.push_back(Pair(p.x, p.y));
            }
            out.push_back(std::move(path));
        }
        (*c)["paths"] = std::move(out);
        return "";
    });
}

namespace {
// A change to one plank path at index; end: whether index may be one past the last point.
template <class F>
std::string ChangePath(std::vector<Ring> paths, size_t path, size_t index, bool end, F&& change,
                       const std::function<std::string(const std::vector<Ring>&)>& set) {
    // With 4 points an insertion may use index 4, which appends, while moving or deleting stops at
    // 3. The path is tested first because the other tests index with it.
    if (path >= paths.size() || index > paths[path].size() || (!end && index == paths[path].size()))
        return "no such plank point";
    // Works on the copy passed by value; if set refuses the result, the document has not been
    // touched.
    change(paths[path]);
    return set(paths);
}
}  // namespace

// The point is given in the plank's own coordinates, relative to its origin, not in level px.
std::string LevelDoc::MovePlankPoint(size_t path, size_t index, Vec2d p, size_t which) {
    return ChangePath(
        PlankPaths(which), path, index, false, [&](Ring& r) { r[index] = p; },
        [this, which](const std::vector<Ring>& x) { return SetPlankPaths(x, which); });
}

// The new point takes the given index and the later ones move up by one. The ring is closed, so an
// index equal to the count splits the edge from the last point back to the first.
std::string LevelDoc::InsertPlankPoint(size_t path, size_t index, Vec2d p, size_t which) {
    return ChangePath(
        PlankPaths(which), path, index, true, [&](Ring& r) { r.insert(r.begin() + long(index), p); },
        [this, which](const std::vector<Ring>& x) { return SetPlankPaths(x, which); });
}

// Has no lower limit of its own for the number of points left; whether the remaining shape will do
// is decided by CheckPlankShape.
std::string LevelDoc::DeletePlankPoint(size_t path, size_t index, size_t which) {
    return ChangePath(
        PlankPaths(which), path, index, false, [&](Ring& r) { r.erase(r.begin() + long(index)); },
        [this, which](const std::vector<Ring>& x) { return SetPlankPaths(x, which); });
}

// The hole becomes the last path, so its index is the former number of paths and the existing
// holes keep theirs.
std::string LevelDoc::AddHole(const Ring& hole, size_t which) {
    std::vector<Ring> paths = PlankPaths(which);
    if (paths.empty()) return "the plank has no outline";
    paths.push_back(hole);
    return SetPlankPaths(paths, which);
}

// Here hole is the index among all paths, so the first hole is 1 and 0, the outline, is refused.
// Holes after the removed one move down by one.
std::string LevelDoc::RemoveHole(size_t hole, size_t which) {
    std::vector<Ring> paths = PlankPaths(which);
    if (hole < 1 || hole >= paths.size()) return "no such hole";
    paths.erase(paths.begin() + long(hole));
    return SetPlankPaths(paths, which);
}

// The ranges match those in FromBundleText, so a level saved after this can be loaded again; they
// must be changed together. Refusals return before Edit and so cost no snapshot.
std::string LevelDoc::SetTuning(const Tuning& t) {
    // Passing the present values is accepted even where the tuning is fixed, and it still records
    // an undo step.
    if (TuningFixed() && !(t == tuning))
        return "the tuning of the shipped levels is fixed (level " + std::to_string(number) + ")";
    if (t.sliceCount < 1 || t.sliceCount > 9) return "the budget is 1 to 9 slices";
    // The condition is negated so that NaN is refused as well; the force below is tested in the
    // same way.
    if (!(t.leadInterval >= 0 && t.leadInterval <= 10)) return "the lead interval is 0 to 10 s";
    if (!(t.plankForce >= 0 && t.plankForce <= 100)) return "the plank force is 0 to 100";
    return Edit([&]() -> std::string {
        tuning = t;
        return "";
    });
}

// Serves undo and redo alike, with the two lists swapped: the present state goes onto one and the
// latest state of the other takes its place. It returns false and changes nothing when there is no
// step left.
bool LevelDoc::Step(std::vector<State>& from, std::vector<State>& to) {
    if (from.empty()) return false;
    to.push_back(Snapshot());
    Restore(std::move(from.back()));
    from.pop_back();
    // The revision rises on undo as well and does not return to its earlier number, so whoever
    // compares revisions sees that the document has changed.
    ++revision;
    return true;
}

}  // namespace editor
