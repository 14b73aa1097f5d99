// EditorController: edits go through LevelDoc (checked, undoable); after each the preview is the
// level rebuilt by the game from the edited templates, so what is shown is what plays and saves.
#include "editor/EditorController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <thread>
#include <tuple>

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/prefs/UserPaths.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"

namespace editor {

namespace {

using engine::GameObject;

// Runs a level editor over the live game, driven once a frame by OnFrame. Button clicks only queue
// action names; OnFrame drains the queue into Act and turns presses and releases into Drop, and
// both edit the level through doc. An edit shows as a new document revision, and previewRevision,
// handlesRevision, solverRevision and wonRevision are compared with it to tell whether the
// preview, the handles or the solver's result is out of date. Play and StopPlay switch between
// editing and a real run of the level, and Save writes the document, with a solution if this
// revision was won.
const char* kListenerName = "EditorController";

// Canvas px of the game's own view (top-left origin, y down) to level px (centre origin, y up).
Vec2d ToLevel(double cx, double cy) { return {cx - 540, 960 - cy}; }

// A member of a template object, or null when it has none (the const [] of the JSON library
// must not be asked for a missing one).
const Json& Member(const Json& j, const char* key) {
    // Static, so the reference returned for a missing key stays valid after the call. Callers test
    // the result with is_array or is_number, which are both false for this null value.
    static const Json none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// Zoom runs from half size to four times and changes by a quarter per step. The pan step is in
// canvas px, so it is divided by the zoom before it is added to the pan.
constexpr double kMinZoom = 0.5, kMaxZoom = 4, kZoomStep = 1.25, kPanStep = 80;

// A negative share stands for "not known" and prints as a question mark; 0.456 prints as "46%".
std::string Percent(double share) {
    if (share < 0) return "?";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", 100 * share);
    return buf;
}

std::string Fixed(double v, int places) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

// Writes through a temporary file and a rename, so a failed write never leaves half a level.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text, std::string* error) {
    // The temporary file lies beside the target, so the rename stays within one folder and
    // replaces the old file in one step.
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        // Flushed before the check, since a full disk may show only when the buffered text is
        // really written. The stream is closed at the end of this block, ahead of the rename.
        f.flush();
        if (!f) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    // The old file is still in place when the rename fails; only the temporary one is removed.
    if (ec) {
        if (error) *error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers treat
// an empty result as having no solution.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// Returns nullptr, with the reason in error if the caller passed one, when a shipped level cannot
// be found or loaded. An edit number of 0 starts a new level, which needs no asset folder.
std::unique_ptr<EditorController> EditorController::Open(engine::App& app, int edit, EditorSettings settings,
                                                         std::string* error) {
    // Defaults fill only the settings the caller left empty. If there is no user data folder
    // either, userLevelsDir stays empty and Save reports it later.
    if (settings.solverPath.empty()) settings.solverPath = SolverJob::DefaultSolver();
    if (settings.userLevelsDir.empty()) {
        const std::filesystem::path data = engine::UserPaths::UserDataDir();
        if (!data.empty()) settings.userLevelsDir = (data / "levels").string();
    }
    if (edit == 0) return std::make_unique<EditorController>(app, LevelDoc::NewLevel(), std::move(settings));
    // A shipped level is read from, and saved to, the asset folder that holds it.
    // The first, as the game's own lookups go through the roots in order.
    if (settings.assetsRoot.empty()) {
        for (const std::string& root : engine::Resources::DefaultRoots())
            if (std::filesystem::exists(root + "/Levels/level" + std::to_string(edit) + ".json")) {
                settings.assetsRoot = root;
                break;
            }
    }
    if (settings.assetsRoot.empty()) {
        if (error) *error = "level " + std::to_string(edit) + " is in no asset folder";
        return nullptr;
    }
    auto doc = LevelDoc::LoadShipped(settings.assetsRoot + "/Levels", edit, error);
    if (!doc) return nullptr;
    auto editor = std::make_unique<EditorController>(app, std::move(*doc), std::move(settings));
    // The solver replays it first: a level it still wins is winnable whatever a short search finds.
    editor->knownSolution =
        ReadAll(editor->settings.assetsRoot + "/solutions/level" + std::to_string(edit) + ".json");
    return editor;
}

EditorController::EditorController(engine::App& a, LevelDoc d, EditorSettings s)
    : app(a), doc(std::move(d)), settings(std::move(s)) {
    // The listener captures this object, so the destructor has to take it off the process-wide
    // bus. It ignores wins outside a test play and a second win within the same one; the star
    // count is the event's second argument, or 0 if that is missing.
    EventUtil::AddListener(Config::SetGameSucceed_Code,
                           EventHandler::Make(this, kListenerName, [this](const EventArgs& e) {
                               if (!playing || won) return;
                               won = true;
                               message = "won with " + std::to_string(e.Count() > 1 ? e.Int(1) : 0) +
                                         " stars: Escape returns to the editor";
                           }));
    app.AddFrameObserver([this](int64_t frame) { OnFrame(frame); });
    frameStart = std::chrono::steady_clock::now();
}

EditorController::~EditorController() {
    // The handler is named by the same owner and listener name as in the constructor, with no
    // callback, so both places must keep using kListenerName.
    EventUtil::RemoveListener(Config::SetGameSucceed_Code, EventHandler::Make(this, kListenerName, nullptr));
}

// ---- widgets -------------------------------------------------------------------------------------

GameObject* EditorController::MakeButton(GameObject* parent, const std::string& name, double x, double y,
                                         double w, double h, const std::string& label,
                                         const std::string& sprite) {
    engine::Scene& scene = app.GetScene();
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.SetLocalPosition({float(x), float(y), 0});
    o->AddComponent<engine::RectTransform>()->size = {float(w), float(h)};
    auto* img = o->AddComponent<engine::Image>();
    // With a sprite path the image shows that art; without one it is a plain dark panel, which
    // RebuildHandles recolours for its handles.
    if (!sprite.empty())
        img->SetSpritePath(sprite);
    else
        img->color = {0.15f, 0.2f, 0.3f, 0.85f};
    o->AddComponent<engine::Button>();
    if (!label.empty()) {
        GameObject* t = scene.CreateObject("label", o);
        t->AddComponent<engine::RectTransform>()->size = {float(w), float(h)};
        auto* text = t->AddComponent<engine::Text>();
        text->SetText(label);
        // The text takes 45% of the button's height, up to 30: a 64 px button gets size 28 and an
        // 80 px one gets 30.
        text->SetFontSize(int(std::min(h * 0.45, 30.0)));
        text->alignment = engine::Text::Anchor::MiddleCenter;
        // The label covers the whole button, so it must let presses through to the button's own
        // image.
        text->raycastTarget = false;
    }
    return o;
}

// The text becomes a child of the canvas, so BuildCanvas must have created that first.
engine::Text* EditorController::MakeText(const std::string& name, double x, double y, double w, double h,
                                         int size) {
    GameObject* o = app.GetScene().CreateObject(name, canvas);
    o->transform.SetLocalPosition({float(x), float(y), 0});
    o->AddComponent<engine::RectTransform>()->size = {float(w), float(h)};
    auto* t = o->AddComponent<engine::Text>();
    t->SetFontSize(size);
    t->raycastTarget = false;
    t->color = {1, 1, 0.85f, 1};
    return t;
}

// Runs once, from the first frame that finds the game ready. It creates the handles parent and the
// three texts that the other methods use without checking, so it must come before RebuildHandles
// and UpdateOverlay.
void EditorController::BuildCanvas() {
    engine::Scene& scene = app.GetScene();
    canvas = scene.CreateObject("EditorCanvas");
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->overrideSorting = true;
    // Sorts the editor above the game's own interface, which stays in the scene underneath.
    c->SetSortingOrder(100);
    canvas->AddComponent<engine::RectTransform>()->size = {1080, 1920};
    // A clear sheet over the game's own buttons: while editing, a press anywhere is the editor's.
    GameObject* sheet = scene.CreateObject("sheet", canvas);
    sheet->AddComponent<engine::RectTransform>()->size = {1080, 1920};
    // Fully transparent but still hit by presses. OnPress knows this object by its name "sheet"
    // and starts a drag of the view when it is the top-most hit.
    sheet->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    // Dark bands behind the tools and the palette, over the game's own bar.
    for (auto [name, y, h] : {std::tuple{"topBand", 760.0, 400.0}, std::tuple{"bottomBand", -820.0, 280.0}}) {
        GameObject* band = scene.CreateObject(name, canvas);
        band->transform.SetLocalPosition({0, float(y), 0});
        band->AddComponent<engine::RectTransform>()->size = {1080, float(h)};
        auto* img = band->AddComponent<engine::Image>();
        img->color = {0.05f, 0.07f, 0.12f, 0.88f};
        // The bands let presses through, so a press on a band between two buttons lands on the
        // sheet and drags the view.
        img->raycastTarget = false;
    }

    GameObject* bar = scene.CreateObject("tools", canvas);
    auto button = [&](const std::string& name, double x, double y, const std::string& label, double w = 124) {
        GameObject* b = MakeButton(bar, name, x, y, w, 64, label);
        // A click only queues the name. Act runs it from OnFrame, outside the button's own
        // callback, where hiding the canvas or this very button is harmless to the click being
        // handled. The name doubles as the action's key in Act.
        b->GetComponent<engine::Button>()->onClick.AddListener([this, name] { actions.push_back(name); });
        return b;
    };
    const char* row1[][2] = {{"play", "Play"}, {"undo", "Undo"}, {"redo", "Redo"},
                             {"snap", "Grid"}, {"tip", "Tip"},   {"save", "Save"}};
    // Six buttons from x = -450 to 300 in steps of 150; the Confirm button takes the free seventh
    // place at 450.
    for (int i = 0; i < 6; ++i) button(row1[i][0], -450 + i * 150, 900, row1[i][1]);
    confirmButton = button("confirm", 450, 900, "Confirm");
    // Hidden until Save is asked to write a level that has no win for its current revision.
    confirmButton->SetActive(false);
    const char* row2[][2] = {{"delete", "Del"},  {"rotL", "Rot-"}, {"rotR", "Rot+"},  {"wider", "W+"},
                             {"narrower", "W-"}, {"taller", "H+"}, {"shorter", "H-"}, {"gap", "Gap"},
                             {"facing", "Face"}, {"hole", "Hole"}};
    // Ten buttons 104 px apart, centred on the canvas: the first stands at -468 and the last at
    // 468.
    for (int i = 0; i < 10; ++i) button(row2[i][0], -468 + i * 104, 820, row2[i][1], 88);
    const char* row3[][2] = {{"slices-", "S-"},   {"slices+", "S+"}, {"interval-", "I-"},
                             {"interval+", "I+"}, {"force-", "F-"},  {"force+", "F+"}};
    for (int i = 0; i < 6; ++i) button(row3[i][0], -468 + i * 104, -790, row3[i][1], 88);

    GameObject* palette = scene.CreateObject("palette", canvas);
    const std::pair<PieceKind, const char*> art[] = {{PieceKind::Ground, "Sprites/Level/ground_top"},
                                                     {PieceKind::Boardwalk, "Sprites/Planks/plank_wood_dark"},
                                                     {PieceKind::Wall, "Sprites/Level/wall"},
                                                     {PieceKind::Ledge, "Sprites/Level/platform"},
                                                     {PieceKind::StoneLedge, "Sprites/Level/platform_stone"},
                                                     {PieceKind::Block, "Sprites/Level/block_stone"},
                                                     {PieceKind::Crate, "Sprites/Level/block_crate"},
                                                     {PieceKind::Lift11, "Sprites/Planks/plank_red"},
                                                     {PieceKind::Platform16, "Sprites/Planks/plank_blue"}};
    for (int i = 0; i < 9; ++i) {
        // The name is used twice: as the button's object name and, after "add:", as the action
        // that Act matches against the palette kinds.
        const std::string name = PieceKindName(art[i].first);
        GameObject* b = MakeButton(palette, name, -464 + i * 116, -880, 100, 80, "", art[i].second);
        b->GetComponent<engine::Button>()->onClick.AddListener(
            [this, name] { actions.push_back("add:" + name); });
    }
    handles = scene.CreateObject("handles", canvas);
    infoText = MakeText("info", 0, 735, 1040, 44, 26);
    solverText = MakeText("solver", 0, 680, 1040, 60, 26);
    messageText = MakeText("message", 0, -700, 1040, 90, 28);
}

// Gives a plank's origin in level px. The holder's position is in px already, while the offset is
// in plank units of 100 px: a holder at (100, 300) and an offset of (1.5, 0) give (250, 300).
// Without a plankPoint position the holder counts as being at (0, 0).
Vec2d EditorController::PlankOrigin(size_t which) const {
    const Json* pp = doc.FindChild("plankPoint");
    Vec2d at{0, 0};
    if (pp && Member(*pp, "position").is_array())
        at = {Member(*pp, "position")[0].get<double>(), Member(*pp, "position")[1].get<double>()};
    // One of several planks: its points are relative to its own place under the holder.
    return at + doc.PlankOffset(which) * 100.0;
}

namespace {
// "point_P_I" / "mid_P_I" of the first plank, "plankB_point_P_I" / "plankB_mid_P_I" of plank B.
std::string PointHandle(size_t plank, const char* kind, size_t path, size_t index) {
    // Plank 0 has no prefix, so its point 3 on the outline is "point_0_3", while plank 2 gives
    // "plank2_point_0_3". ParsePointHandle reads the same form back, so the two must change
    // together.
    return (plank ? "plank" + std::to_string(plank) + "_" : std::string()) + kind + "_" +
           std::to_string(path) + "_" + std::to_string(index);
}

// Splits a handle name into plank, path and index, and answers false for names of another form,
// such as pieces and markers. The outputs may be partly written by then, so callers must not use
// them after a false.
bool ParsePointHandle(const std::string& h, size_t& plank, bool& mid, size_t& path, size_t& index) {
    plank = 0;
    size_t at = 0;
    if (h.rfind("plank", 0) == 0 && h != "plankPoint") {
        int used = 0;
        // The count of characters read is stored only if the underscore matched too, so 0 means a
        // broken prefix. For "plank2_mid_0_1" it is 7, and the rest parsed below is "mid_0_1".
        if (std::sscanf(h.c_str(), "plank%zu_%n", &plank, &used) != 1 || used == 0) return false;
        at = size_t(used);
    }
    const std::string rest = h.substr(at);
    mid = rest.rfind("mid_", 0) == 0;
    return std::sscanf(rest.c_str(), mid ? "mid_%zu_%zu" : "point_%zu_%zu", &path, &index) == 2;
}
}  // namespace

// Throws away the old handles and makes new ones in canvas coordinates, so it has to run after an
// edit, a change of selection and a change of view. The object names are the protocol: OnPress
// puts the name of the pressed handle into dragging, and OnRelease and Drop decide by it what to
// do.
void EditorController::RebuildHandles() {
    engine::Scene& scene = app.GetScene();
    // Counts down, so destroying a child cannot shift the ones still to be visited.
    for (size_t i = handles->GetChildCount(); i-- > 0;) scene.Destroy(handles->GetChild(i));
    auto handle = [&](const std::string& name, Vec2d at, double size, engine::Color color) {
        GameObject* h = MakeButton(handles, name, at.x, at.y, size, size, "");
        h->GetComponent<engine::Image>()->color =
            name == selected ? engine::Color{1, 0.3f, 0.3f, 0.95f} : color;
    };
    for (const std::string& name : doc.PieceNames()) {
        const Json& p = *doc.FindChild(name);
        // Starts at the piece's position and is lifted for tall colliders: one 600 px high raises
        // the handle by 260, to 40 px below the top edge, while one of 80 px or less adds nothing.
        Vec2d at{0, 0};
        if (Member(p, "position").is_array())
            at = {Member(p, "position")[0].get<double>(), Member(p, "position")[1].get<double>()};
        // On the top edge of tall pieces (ground), where it is on screen.
        for (const Json& c : p.value("components", Json::array()))
            if (c.value("type", "") == "BoxCollider2D" && Member(c, "size").is_array())
                at.y += std::max(0.0, Member(c, "size")[1].get<double>() / 2 - 40);
        at = ToView(at);
        // Clamped after the view transform, so a piece above or below the visible part still has a
        // handle at 640 px from the middle. The x value is not clamped.
        at.y = std::clamp(at.y, -640.0, 640.0);
        handle("piece_" + name, at, 44, {0.2f, 0.6f, 1, 0.9f});
    }
    // The selected piece's own handles: its top-right corner resizes it, the knob above it turns it.
    if (selected.rfind("piece_", 0) == 0)
        if (const auto f = PieceFrameOf(selected.substr(6))) {
            // The corner is found along the piece's own turned axes, half its width and half its
            // height from the centre, so it follows the rotation.
            handle("resize", ToView(f->centre + f->u * (f->w / 2) + f->v * (f->h / 2)), 36,
                   {1, 0.6f, 0.1f, 0.95f});
            // The 70 px are added after the view transform, so the knob keeps the same distance
            // from the top edge on screen at each zoom.
            handle("rotate", ToView(f->centre + f->v * (f->h / 2)) + f->v * 70.0, 36, {1, 0.6f, 0.1f, 0.95f});
        }
    auto marker = [&](const char* name, engine::Color color) {
        const Json* m = doc.FindChild(name);
        if (m && Member(*m, "position").is_array())
            handle(name,
                   ToView({Member(*m, "position")[0].get<double>(), Member(*m, "position")[1].get<double>()}),
                   52, color);
    };
    marker("leadPoint", {0.3f, 1, 0.3f, 0.9f});
    marker("endPoint", {1, 0.85f, 0.2f, 0.9f});
    marker("plankPoint", {0.8f, 0.5f, 1, 0.9f});
    for (size_t b = 0, n = doc.PlankCount(); b < n; ++b) {
        const Vec2d origin = PlankOrigin(b);
        const std::vector<Ring> paths = doc.PlankPaths(b);
        for (size_t k = 0; k < paths.size(); ++k)
            for (size_t i = 0; i < paths[k].size(); ++i) {
                const Vec2d p = ToView(origin + paths[k][i] * 100.0);
                // The next point wraps round to close the ring: on a path of 4 points, point 3 is
                // paired with point 0.
                const Vec2d q = ToView(origin + paths[k][(i + 1) % paths[k].size()] * 100.0);
                handle(PointHandle(b, "point", k, i), p, 30, {1, 1, 1, 0.95f});
                // Handle "mid" number i sits halfway between points i and i + 1; Drop relies on
                // this when it inserts the new point at i + 1.
                handle(PointHandle(b, "mid", k, i), (p + q) * 0.5, 18, {1, 1, 1, 0.5f});
            }
    }
    handlesRevision = doc.Revision();
}

void EditorController::RebuildPreview() {
    // Built into a new object first. If that fails, the old level and its templates stay in use
    // and previewRevision keeps its old value, which is how Play learns that it must not start.
    auto next = std::make_unique<PlayableLevel>();
    auto* resources = app.GetScene().GetService<engine::Resources>();
    std::string why;
    if (!resources || !next->Build(doc, *resources, &why)) {
        message = "the level does not build: " + why;
        return;
    }
    LevelManager* lm = LevelManager::GetInstance();
    if (!lm) return;
    next->Install(Slot());
    playable = std::move(next);  // the old templates go only after the new ones are in place
    // The slot number makes the level manager pick up the templates just installed; the old level
    // object is cleared before the new one is created.
    lm->SetNowLevel(Slot());
    lm->ClearNowLevelObj();
    ApplyView(true);  // the plank is placed in world units as the game places it
    lm->CreateLevel(false);
    // The second call brings the finished level to the editor's zoom and pan, after the unscaled
    // build above.
    ApplyView();
    if (showTip) lm->ShowTipLine();
    // The preview is a real game level, so the playing flag is cleared to keep it from being
    // sliced while it is edited.
    if (GameRoot* root = GameRoot::GetInstance()) root->SetIsPlaying(false);
    previewRevision = doc.Revision();
}

// ---- editing -------------------------------------------------------------------------------------

double EditorController::Snap(double v, double grid) const { return snap ? std::round(v / grid) * grid : v; }

// The edit has already run when this is called; it only picks the message. An empty reason means
// the document accepted the edit, otherwise the reason is shown in place of the success text.
void EditorController::Apply(const std::string& why, const std::string& done) {
    message = why.empty() ? done : why;
}

// Carries out one action by name, whether it came from a button or a key. Edits are handed to the
// document, and the preview and handles are not touched here: OnFrame sees the new revision and
// rebuilds them once, after the frame's input.
void EditorController::Act(const std::string& a) {
    // A copy, so the tuning buttons below can build a full new set from the old values and change
    // just one of them.
    const Tuning t = doc.GetTuning();
    auto tune = [&](Tuning n) { Apply(doc.SetTuning(n), "tuning changed"); };
    const bool piece = selected.rfind("piece_", 0) == 0;
    const std::string name = piece ? selected.substr(6) : "";
    auto box = [&]() -> std::pair<double, double> {
        const Json* p = doc.FindChild(name);
        if (p)
            for (const Json& c : p->value("components", Json::array()))
                if (c.value("type", "") == "RectTransform" && Member(c, "size").is_array())
                    return {Member(c, "size")[0].get<double>(), Member(c, "size")[1].get<double>()};
        return {100, 100};
    };
    auto needPiece = [&]() {
        if (!piece) message = "select a piece first (tap its blue handle)";
        return piece;
    };
    if (a == "play") {
        Play();
    } else if (a == "undo") {
        message = doc.Undo() ? "undone" : "nothing to undo";
    } else if (a == "redo") {
        message = doc.Redo() ? "redone" : "nothing to redo";
    } else if (a == "snap") {
        snap = !snap;
        message = snap ? "grid on (20 px, 0.05 for plank points)" : "grid off";
    } else if (a == "tip") {
        const SolverVerdict& v = solver.Verdict();
        // The cut must belong to the present revision; one found before a later edit might no
        // longer solve the level.
        if (!v.hasFirstCut || wonRevision != doc.Revision()) {
            message = "no solution for this edit yet";
        } else {
            // The solver gives its cut in canvas px. ToLevel moves the origin to the centre and
            // turns y up, so (640, 860) becomes (100, 100).
            const Vec2d p = ToLevel(v.cutFrom.x, v.cutFrom.y), q = ToLevel(v.cutTo.x, v.cutTo.y);
            showTip = true;
            const int rev = doc.Revision();
            Apply(doc.SetTipLine(p.x, p.y, q.x, q.y), "the tip line shows the best solution's first cut");
            // Storing the tip line changes the revision as well. Carrying both marks over keeps
            // the win valid for Save and stops UpdateSolver from starting another run.
            wonRevision = solverRevision = doc.Revision();  // the hint does not change play
            (void)rev;
        }
    } else if (a == "save") {
        Save(false);
    } else if (a == "confirm") {
        Save(true);
    } else if (a == "delete") {
        size_t b = 0, k = 0, i = 0;
        bool mid = false;
        if (piece) {
            Apply(doc.DeletePiece(name), "deleted " + name);
            selected.clear();
        } else if (ParsePointHandle(selected, b, mid, k, i) && !mid) {
            // A hole of three points cannot lose one and still enclose an area, so deleting a
            // point there removes the whole hole. Path 0 is the outline and always takes the other
            // branch.
            const auto paths = doc.PlankPaths(b);
            if (k > 0 && k < paths.size() && paths[k].size() <= 3)
                Apply(doc.RemoveHole(k, b), "hole removed");
            else
                Apply(doc.DeletePlankPoint(k, i, b), "point deleted");
            // The points after a deleted one move down by an index, so the old name would now
            // select a different point.
            selected.clear();
        } else {
            message = "select a piece or a plank point first";
        }
    } else if (a == "rotL" || a == "rotR") {
        if (needPiece()) {
            const Json* p = doc.FindChild(name);
            // A missing rotation counts as 0. Angles grow counter-clockwise, so "rotL" adds 15
            // degrees and "rotR" takes 15 away.
            const double now =
                p && Member(*p, "rotation").is_number() ? Member(*p, "rotation").get<double>() : 0;
            Apply(doc.RotatePiece(name, now + (a == "rotL" ? 15 : -15)), "turned " + name);
        }
    } else if (a == "wider" || a == "narrower" || a == "taller" || a == "shorter") {
        if (needPiece()) {
            // Sizes change by 40 px in one direction. No lower limit is applied here: the document
            // judges the new size and Apply shows its answer.
            auto [w, h] = box();
            if (a == "wider") w += 40;
            if (a == "narrower") w -= 40;
            if (a == "taller") h += 40;
            if (a == "shorter") h -= 40;
            Apply(doc.ResizePiece(name, w, h), "resized " + name);
        }
    } else if (a == "gap") {
        if (needPiece()) {
            const Json* p = doc.FindChild(name);
            // The gap is centred on the piece's position and reaches 120 px to each side: for a
            // piece at x = 100 it spans -20 to 220.
            const double cx =
                p && Member(*p, "position").is_array() ? Member(*p, "position")[0].get<double>() : 0;
            Apply(doc.CutGap(name, cx - 120, cx + 120), "cut a 240 px gap into " + name);
            selected.clear();
        }
    } else if (a == "facing") {
        const Json* lead = doc.FindChild("leadPoint");
        if (lead) {
            // The mere presence of a rotation member means the lead faces left; its value is not
            // read. The position is read directly, so the lead point must have one.
            const bool left = lead->contains("rotation");
            Apply(doc.SetLead((*lead)["position"][0].get<double>(), (*lead)["position"][1].get<double>(),
                              !left),
                  left ? "the lead faces right" : "the lead faces left");
        }
    } else if (a == "hole") {
        // Into the plank of the selected point, else the first.
        size_t b = 0, k = 0, i = 0;
        bool mid = false;
        // The parser may have written a plank number before it gave up, so the number is set back
        // to the first plank.
        if (!ParsePointHandle(selected, b, mid, k, i)) b = 0;
        const auto paths = doc.PlankPaths(b);
        if (!paths.empty()) {
            // A small square at the middle of the outline's bounds.
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const Vec2d& p : paths[0]) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
            // In plank units, where 1 is 100 px. The half side is 0.15 at most and a quarter of
            // the outline's shorter side on thin planks: bounds of 4 by 0.4 give 0.1, a hole 0.2
            // wide.
            const double r = std::min(0.15, std::min(x1 - x0, y1 - y0) / 4);
            const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            // The corners run clockwise from the top left, with y up.
            Apply(doc.AddHole({{cx - r, cy + r}, {cx + r, cy + r}, {cx + r, cy - r}, {cx - r, cy - r}}, b),
                  "hole added");
        }
    } else if (a == "slices-" || a == "slices+") {
        tune({t.sliceCount + (a == "slices+" ? 1 : -1), t.leadInterval, t.plankForce});
    } else if (a == "interval-" || a == "interval+") {
        // Rounded to tenths so that repeated steps do not gather binary error: 0.2 + 0.1 is stored
        // as 0.3 and not as 0.30000000000000004.
        tune({t.sliceCount, std::round((t.leadInterval + (a == "interval+" ? 0.1 : -0.1)) * 10) / 10,
              t.plankForce});
    } else if (a == "force-" || a == "force+") {
        tune({t.sliceCount, t.leadInterval, t.plankForce + (a == "force+" ? 2.5 : -2.5)});
    } else if (a.rfind("add:", 0) == 0) {
        for (PieceKind k : PaletteKinds())
            if (a.substr(4) == PieceKindName(k)) {
                std::string added;
                Apply(doc.AddPiece(k, Snap(0, 20), Snap(0, 20), &added), "added " + added);
                // Selected right away, so the next tool button works on the new piece. If no name
                // came back, the selection stays as it was.
                if (!added.empty()) selected = "piece_" + added;
            }
    }
}

// Takes the press in canvas px and decides what it starts: a handle drag, a drag of the view, or
// nothing when a tool button is on top. Handles are told apart by their parent, so they must be
// direct children of the handles object.
void EditorController::OnPress(double cx, double cy, bool clicked) {
    // Cleared first, so a handle from an earlier press cannot be dropped by the release of this
    // one.
    dragging.clear();
    auto* events = app.GetScene().GetService<engine::EventSystem>();
    if (!events) return;
    pressX = cx;
    pressY = cy;
    for (engine::Graphic* g :
         events->RaycastAll(app.GetScene(), engine::Input::CanvasToWorld({float(cx), float(cy)}))) {
        GameObject* o = g->GetGameObject();
        if (o->GetParent() == handles) dragging = o->GetName();
        // A press on nothing but the level drags the view.
        if (o->GetName() == "sheet" && !clicked) StartPan(cx, cy);
        break;  // the top-most only
    }
}

void EditorController::StartPan(double cx, double cy) {
    panning = true;
    panPress = {cx, cy};
    panFrom = pan;
}

// Works from the press point and the pan at that time instead of adding up small steps, so no
// error builds up. At zoom 2, moving the pointer 100 px right lowers pan.x by 50, which moves the
// level 100 px on screen, right along with the pointer.
void EditorController::UpdatePan(double cx, double cy) {
    SetView(zoom, panFrom - Vec2d{cx - panPress.x, panPress.y - cy} / zoom, false);
}

void EditorController::SetView(double z, Vec2d p, bool say) {
    z = std::clamp(z, kMinZoom, kMaxZoom);
    // Compared after clamping, so zooming in at the limit without a pan change costs no rebuild
    // and leaves the message alone.
    if (z == zoom && p.x == pan.x && p.y == pan.y) return;
    zoom = z;
    pan = p;
    ApplyView();
    // Handles are placed in canvas px, so a new view makes them wrong although the document has
    // not changed; -1 forces OnFrame to rebuild them.
    handlesRevision = -1;
    if (say) SayView();
}

void EditorController::SayView() {
    message = "view " + Fixed(zoom, 2) + "x at (" + Fixed(pan.x, 0) + ", " + Fixed(pan.y, 0) + ")";
}

void EditorController::ViewKeys(const engine::Input& in) {
    for (const char* k : {"=", "+", "Keypad +"})
        if (in.GetKeyDown(k)) SetView(zoom * kZoomStep, pan, true);
    for (const char* k : {"-", "Keypad -"})
        if (in.GetKeyDown(k)) SetView(zoom / kZoomStep, pan, true);
    // The wheel zooms about the spot under the mouse: that level point stays where it is.
    for (const engine::InputEvent& e : in.GetFrameEvents()) {
        // Wheel steps arrive as key events. They are taken from the event list because each
        // carries the pointer position at which it happened.
        if (e.type != engine::InputEvent::Type::Key || (e.key != "WheelUp" && e.key != "WheelDown")) continue;
        // Clamped here as well as in SetView, since the pan below must be worked out with the zoom
        // that will really be used; otherwise the view would slide at the limits.
        const double z =
            std::clamp(e.key == "WheelUp" ? zoom * kZoomStep : zoom / kZoomStep, kMinZoom, kMaxZoom);
        const Vec2d fixed = PointerToLevel(e.position.x, e.position.y);
        // At zoom 1 and pan 0, a pointer 200 px right of the centre marks level x = 200. Zooming
        // to 1.25 gives a pan of 200 - 160 = 40, and (200 - 40) * 1.25 is 200 again.
        SetView(z, fixed - Vec2d{e.position.x - 540, 960 - e.position.y} / z, true);
    }
    if (in.GetKeyDown("0")) SetView(1, {0, 0}, true);
    // The arrows move the view and not the level, by 80 canvas px at each zoom: at zoom 4 that is
    // 20 level px.
    const std::pair<const char*, Vec2d> arrows[] = {
        {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}}};
    for (const auto& [k, d] : arrows)
        if (in.GetKeyDown(k)) SetView(zoom, pan + d * (kPanStep / zoom), true);
    // The middle button drags the view wherever it is pressed; its key events carry the place
    // (the pointer may have moved on within the same frame).
    using T = engine::InputEvent::Type;
    for (const engine::InputEvent& e : in.GetFrameEvents())
        if (e.type == T::Key && e.key == "MouseMiddle") {
            StartPan(e.position.x, e.position.y);
            middlePan = true;
        }
    const Vec2 at = in.GetPointerCanvas();
    // A drag with the main button goes on while the pointer is held and ends in OnRelease; one
    // with the middle button goes on until its own release event.
    if (panning && (middlePan || in.GetPointer())) UpdatePan(at.x, at.y);
    // A separate loop after the one that starts the drag, so a press followed by a release within
    // one frame still ends. The last pan uses the place of the release.
    for (const engine::InputEvent& e : in.GetFrameEvents())
        if (middlePan && e.type == T::Key && e.key == "MouseMiddleUp") {
            UpdatePan(e.position.x, e.position.y);
            middlePan = panning = false;
            SayView();
        }
}

// Level px to canvas px from the centre, y up: with pan (20, 0) and zoom 2, the level point (100,
// 50) shows at (160, 100).
Vec2d EditorController::ToView(Vec2d level) const { return (level - pan) * zoom; }

// The reverse of ToView, starting from pointer coordinates with a top-left origin and y down. The
// canvas centre (540, 960) gives the pan itself.
Vec2d EditorController::PointerToLevel(double cx, double cy) const {
    return pan + Vec2d{cx - 540, 960 - cy} / zoom;
}

// Moves and scales the two roots of the level together. They use different units: with zoom 2 and
// pan (200, 0) the level object goes to x = -400 px, and the plank parent to -4 world units of 100
// px each. Both must get the same view, or the plank would part from the level.
void EditorController::ApplyView(bool unscaled) {
    LevelManager* lm = LevelManager::GetInstance();
    if (!lm) return;
    // The game builds and plays the level unscaled; only the editing view is zoomed.
    unscaled |= playing;
    const float z = unscaled ? 1.0f : float(zoom);
    const Vec2d p = unscaled ? Vec2d{0, 0} : pan;
    if (GameObject* level = lm->GetNowLevelObj()) {
        level->transform.SetLocalScale({z, z, 1});
        level->transform.SetLocalPosition({float(-p.x * z), float(-p.y * z), 0});
    }
    if (GameObject* pp = lm->GetPlankParent()) {
        pp->transform.SetLocalScale({z, z, 1});
        // The plank parent's depth is kept; only its x and y belong to the view.
        const engine::Vec3 at = pp->transform.GetLocalPosition();
        pp->transform.SetLocalPosition({float(-p.x * z / 100), float(-p.y * z / 100), at.z});
    }
}

void EditorController::OnRelease(double cx, double cy) {
    if (panning) {
        UpdatePan(cx, cy);
        panning = false;
        SayView();
    }
    if (dragging.empty()) return;
    const std::string h = dragging;
    dragging.clear();
    const double dx = cx - pressX, dy = pressY - cy;  // level px, y up
    // Measured in canvas px before the zoom is taken out, so a tap means the same movement of less
    // than 6 px on screen at each zoom.
    if (std::hypot(dx, dy) < 6) {
        if (h == "resize" || h == "rotate") return;  // they belong to the selection; a tap keeps it
        selected = h;
        message = "selected " + h;
        // Selecting changes no document, so the rebuild has to be asked for.
        handlesRevision = -1;  // redraw the highlight
        return;
    }
    const Vec2d at = PointerToLevel(cx, cy);
    // Distances lose the zoom here: a drag of 100 canvas px at zoom 2 moves a piece by 50 level
    // px.
    Drop(h, dx / zoom, dy / zoom, at.x, at.y);
}

// Gives a piece's centre, size and turned axes in level px, or nothing if it has no position or no
// size. At 90 degrees u is (0, 1) and v is (-1, 0), so the resize corner of a 200 by 100 piece
// lies at (-50, 100) from its centre.
std::optional<EditorController::PieceFrame> EditorController::PieceFrameOf(const std::string& name) const {
    const Json* p = doc.FindChild(name);
    if (!p || !Member(*p, "position").is_array()) return std::nullopt;
    PieceFrame f;
    f.centre = {Member(*p, "position")[0].get<double>(), Member(*p, "position")[1].get<double>()};
    const double a = Member(*p, "rotation").is_number()
                         ? Member(*p, "rotation").get<double>() * std::numbers::pi / 180
                         : 0;
    f.u = {std::cos(a), std::sin(a)};
    f.v = {-std::sin(a), std::cos(a)};
    // The first RectTransform or BoxCollider2D with a size decides; later ones are not looked at.
    for (const Json& c : p->value("components", Json::array()))
        if ((c.value("type", "") == "RectTransform" || c.value("type", "") == "BoxCollider2D") &&
            Member(c, "size").is_array()) {
            f.w = Member(c, "size")[0].get<double>();
            f.h = Member(c, "size")[1].get<double>();
            return f;
        }
    return std::nullopt;
}

// Ends a drag with one edit. dx and dy are how far the handle moved, and lx and ly where it was
// let go, both in level px. Pieces use the distance, because their handle may sit away from their
// position; markers and plank points use the place.
void EditorController::Drop(const std::string& h, double dx, double dy, double lx, double ly) {
    const double sx = Snap(lx, 20), sy = Snap(ly, 20);
    if ((h == "resize" || h == "rotate") && selected.rfind("piece_", 0) == 0) {
        const std::string name = selected.substr(6);
        const auto f = PieceFrameOf(name);
        if (!f) return;
        const Vec2d d = Vec2d{lx, ly} - f->centre;
        // The drop is projected onto the piece's own axes and doubled. For an unturned piece at
        // (0, 0), a drop at (110, 52) gives 220 by 104, which the grid makes 220 by 100. The
        // absolute values allow a drop on the far side of the centre.
        if (h == "resize") {
            // Symmetric about the middle, so the corner goes where it is dropped.
            const double w = Snap(2 * std::fabs(d.x * f->u.x + d.y * f->u.y), 20),
                         ht = Snap(2 * std::fabs(d.x * f->v.x + d.y * f->v.y), 20);
            Apply(doc.ResizePiece(name, w, ht),
                  "resized " + name + " to " + Fixed(w, 0) + " x " + Fixed(ht, 0));
        } else {
            // A drop straight above the centre gives 90 - 90 = 0 degrees, one to the right -90 and
            // one to the left 90. With the grid on, the angle goes to steps of 15, so 52 becomes
            // 45.
            double deg = std::atan2(d.y, d.x) * 180 / std::numbers::pi - 90;  // the knob sits straight up
            if (snap) deg = std::round(deg / 15) * 15;
            const std::string why = doc.RotatePiece(name, deg);
            // Looked up again after the edit, so the message shows the angle the document holds
            // and not the one asked for.
            const Json* p = doc.FindChild(name);
            const double now =
                p && Member(*p, "rotation").is_number() ? Member(*p, "rotation").get<double>() : 0;
            Apply(why, "turned " + name + " to " + Fixed(now, 2) + " degrees");
        }
        return;
    }
    if (h.rfind("piece_", 0) == 0) {
        const std::string name = h.substr(6);
        const Json* p = doc.FindChild(name);
        if (p && snap && Member(*p, "position").is_array()) {
            // Snap where the piece ends up, not the distance it moved.
            const double px = Member(*p, "position")[0].get<double>(),
                         py = Member(*p, "position")[1].get<double>();
            // A piece at 33 dragged by 20 would end at 53; the grid wants 60, so the move becomes
            // 27. Snapping the distance instead would keep a piece that is off the grid off it for
            // good.
            dx = Snap(px + dx, 20) - px;
            dy = Snap(py + dy, 20) - py;
        }
        Apply(doc.MovePiece(name, dx, dy), "moved " + name);
        selected = h;
    } else if (h == "leadPoint") {
        const Json* lead = doc.FindChild("leadPoint");
        // Hands the present facing back in, as SetLead sets position and facing together.
        Apply(doc.SetLead(sx, sy, lead && lead->contains("rotation")), "moved the lead's start");
    } else if (h == "endPoint") {
        Apply(doc.SetEnd(sx, sy), "moved the end point");
    } else if (h == "plankPoint") {
        Apply(doc.SetPlankAt(sx, sy), "moved the plank");
    } else {
        size_t b = 0, k = 0, i = 0;
        bool mid = false;
        if (!ParsePointHandle(h, b, mid, k, i)) return;
        // Plank points are stored relative to their plank in units of 100 px. With the origin at x
        // = 100, a drop at 237 is 1.37, and the 0.05 grid makes it 1.35.
        const Vec2d local = (Vec2d{lx, ly} - PlankOrigin(b)) / 100.0;
        const Vec2d p{Snap(local.x, 0.05), Snap(local.y, 0.05)};
        const std::string which = b ? " of plank " + std::to_string(b + 1) : "";
        if (!mid) Apply(doc.MovePlankPoint(k, i, p, b), "moved a plank point" + which);
        // Inserting at i + 1 puts the point between the two that the handle stood between. On a
        // path of 4 points the last handle, 3, inserts at 4, the end of the list.
        if (mid) Apply(doc.InsertPlankPoint(k, i + 1, p, b), "inserted a plank point" + which);
    }
}

// ---- play, solve, save ---------------------------------------------------------------------------

void EditorController::Play() {
    // Brings the installed templates up to date first, because an edit made earlier in the same
    // frame has not reached the preview yet.
    if (previewRevision != doc.Revision()) RebuildPreview();
    if (previewRevision != doc.Revision()) return;  // it does not build; the message says why
    LevelManager* lm = LevelManager::GetInstance();
    if (!lm) return;
    lm->SetNowLevel(Slot());
    lm->ClearNowLevelObj();
    // Must be set before ApplyView, which drops zoom and pan when it sees this flag; the level is
    // then created at the game's own scale.
    playing = true;
    ApplyView();
    lm->CreateLevel(false);
    if (GameRoot* root = GameRoot::GetInstance()) root->SetIsPlaying(true);
    // Hiding the canvas also removes the clear sheet, so presses reach the game again.
    canvas->SetActive(false);
    won = false;
    message = "test play: swipe to cut, Escape returns to the editor";
}

void EditorController::StopPlay() {
    // Cleared before the rebuild below, so that ApplyView goes back to the editor's zoom and pan.
    playing = false;
    if (GameRoot* root = GameRoot::GetInstance()) root->SetIsPlaying(false);
    if (UIEvent* ui = app.GetScene().FindComponent<UIEvent>()) ui->ShowPlayInterfaceNow();
    canvas->SetActive(true);
    previewRevision = -1;  // rebuilt below, as it was before the play
    RebuildPreview();
    message = won ? "back from a won test play" : "back from the test play";
}

// Writes the level, with its solution if there is one. Without a win for this revision the first
// call only shows the Confirm button, and that button calls again with confirmed set.
void EditorController::Save(bool confirmed) {
    const SolverVerdict& v = solver.Verdict();
    // The run must be finished, as the cut and the solution file may still change while it
    // searches, and the win must belong to this very revision.
    const bool solved = wonRevision == doc.Revision() && v.finished && v.winnable && !v.solutionFile.empty();
    if (!solved && !confirmed) {
        message = "no solver run has won this level yet: Confirm saves it anyway";
        confirmButton->SetActive(true);
        return;
    }
    confirmButton->SetActive(false);
    std::string solution;
    if (solved) {
        // The hint is the first cut of the solution that is saved with it.
        const Vec2d p = ToLevel(v.cutFrom.x, v.cutFrom.y), q = ToLevel(v.cutTo.x, v.cutTo.y);
        doc.SetTipLine(p.x, p.y, q.x, q.y);
        // Setting the tip line made a new revision; the marks follow it so that the level just
        // saved still counts as won.
        wonRevision = solverRevision = doc.Revision();
        solution = ReadAll(v.solutionFile);
    }
    std::string error;
    if (doc.Number() > 0) {
        const std::filesystem::path root = settings.assetsRoot;
        const std::string n = std::to_string(doc.Number());
        // Written in turn, stopping at the first failure. Each file is replaced whole, but those
        // written before a failure keep their new content.
        bool ok = WriteAtomically(root / "Levels" / ("level" + n + ".json"), doc.LevelText(), &error) &&
                  WriteAtomically(root / "Levels" / ("plank" + n + ".json"), doc.PlankText(), &error);
        if (ok && solved)
            ok = WriteAtomically(root / "solutions" / ("level" + n + ".json"), solution, &error);
        message = ok ? "saved level " + n + (solved ? " and its solution" : " (no solution saved)") : error;
        return;
    }
    if (settings.userLevelsDir.empty() || !engine::UserPaths::CreatePrivateDirs(settings.userLevelsDir)) {
        message = "no folder for levels of one's own (" + settings.userLevelsDir + ")";
        return;
    }
    // The first save picks the lowest free number and keeps it, so later saves from this editor
    // overwrite the same file and do not leave a new one each time.
    if (savedFile.empty()) {
        for (int k = 1; k < 10000 && savedFile.empty(); ++k) {
            const std::filesystem::path f =
                std::filesystem::path(settings.userLevelsDir) / ("level-" + std::to_string(k) + ".json");
            if (!std::filesystem::exists(f)) savedFile = f.string();
        }
    }
    // Cuts off the five characters of ".json": "level-3.json" leads to "level-3.solution.json"
    // beside it.
    const std::string stem = savedFile.substr(0, savedFile.size() - 5);
    bool ok = WriteAtomically(savedFile, doc.BundleText(), &error);
    if (ok && solved) ok = WriteAtomically(stem + ".solution.json", solution, &error);
    message = ok ? "saved " + savedFile + (solved ? " and " + stem + ".solution.json" : "") : error;
}

// Starts a solver run once the document has been left alone for settleSeconds, then collects its
// progress. Each new revision sets the wait back to 0, so a row of quick edits leads to one run
// and not to one for each.
void EditorController::UpdateSolver(double dt) {
    if (doc.Revision() != lastRevision) {
        lastRevision = doc.Revision();
        sinceEdit = 0;
    }
    sinceEdit += dt;
    if (solverRevision != doc.Revision() && sinceEdit >= settings.settleSeconds) {
        // Set before the start, so a run that cannot be started is reported once and not tried
        // again each frame.
        solverRevision = doc.Revision();
        if (!solver.Start(settings.solverPath, doc.BundleText(), Slot(), settings.solverBudget,
                          settings.solverJobs, settings.solverSamples, knownSolution))
            message = solver.Verdict().message;
    }
    solver.Poll();
    const SolverVerdict& v = solver.Verdict();
    // An edit during the run makes solverRevision differ from the document, and the late win is
    // then not credited to a level it did not play. The last test lets each win through once.
    if (v.finished && !v.failed && v.winnable && solverRevision == doc.Revision() &&
        wonRevision != solverRevision) {
        wonRevision = solverRevision;
        // The next edit's run starts from this win: a small change seldom undoes it.
        if (!v.solutionFile.empty()) knownSolution = ReadAll(v.solutionFile);
    }
}

void EditorController::UpdateOverlay() {
    const Tuning& t = doc.GetTuning();
    std::string info =
        doc.Number() > 0 ? "level " + std::to_string(doc.Number()) + " (tuning as shipped)" : "new level";
    info += ": " + std::to_string(t.sliceCount) + " slices, lead after " + Fixed(t.leadInterval, 1) +
            " s, plank force " + Fixed(t.plankForce, 1) + (snap ? ", grid on" : "");
    infoText->SetText(info);
    const SolverVerdict& v = solver.Verdict();
    std::string s;
    if (solverRevision != doc.Revision()) {
        s = "solver: waits for the edit to settle";
    } else if (v.failed) {
        s = "solver: " + v.message;
    } else {
        const bool done = v.finished;
        s = std::string("solver") + (done ? ": " : " (so far): ") +
            (v.winnable ? "winnable"
             : done     ? "not winnable"
                        : "no win yet");
        if (v.winnable) s += ", best " + std::to_string(v.stars) + " stars";
        // Robustness and the random win shares are negative until they are known. The second line
        // hangs on the share for one cut alone, so the others may still print as "?".
        if (v.robust >= 0 && v.winnable) s += ", robust " + Percent(v.robust);
        if (v.winShare[1] >= 0)
            s += "\nrandom wins: 1 cut " + Percent(v.winShare[1]) + ", 2 cuts " + Percent(v.winShare[2]) +
                 ", 3 cuts " + Percent(v.winShare[3]);
    }
    // Compared with the text on screen, so a line is logged when it changes and not in each frame.
    // The text about waiting is shown but not logged.
    if (s != solverText->GetText()) {
        if (solverRevision == doc.Revision()) Log::Info("editor " + s);
        solverText->SetText(s);
    }
    if (message != messageText->GetText()) {
        if (!message.empty()) Log::Info("editor: " + message);
        messageText->SetText(message);
    }
}

// One editor frame, in a fixed order: queued actions, keys, press, release, rebuilds, solver,
// texts. The rebuilds come after the input so that the frame's edits share one, and the texts come
// last so that they show its messages.
void EditorController::OnFrame(int64_t) {
    // The configured frame time and not a measured one, so the settling time counts frames.
    const double dt = app.GetOptions().frameTime;
    if (!started) {
        // The game's scene may need some frames to come up; until both singletons exist nothing is
        // built and no solver is started.
        if (!LevelManager::GetInstance() || !GameRoot::GetInstance()) return;
        started = true;
        if (UIEvent* ui = app.GetScene().FindComponent<UIEvent>()) ui->ShowPlayInterfaceNow();
        BuildCanvas();
        RebuildPreview();
        RebuildHandles();
    }
    engine::Input& in = app.GetInput();
    if (!playing)
        if (UIEvent* ui = app.GetScene().FindComponent<UIEvent>()) {
            // A win's panel comes half a second late; while editing it stays away.
            ui->SetSucceedPanelActive(false);
            ui->SetLotteryPanelActive(false);
            ui->SetRewardBoxPanelActive(false);
        }
    if (playing) {
        if (in.GetKeyDown("Escape")) StopPlay();
    } else {
        std::vector<std::string> todo;
        // Taken out in one swap, so an action queued while these run waits for the next frame and
        // the loop's list stays unchanged.
        todo.swap(actions);
        for (const std::string& a : todo) Act(a);
        // A button this press clicked may have gone (Confirm): what is under it is not a press on the level.
        const bool clicked = !todo.empty();
        if (in.GetKeyDown("P")) Play();
        // Asked again, because a Play action or the P key may just have started a test play; the
        // rest of this frame's input then is not an edit.
        if (!playing) {
            if (in.GetKeyDown("Z")) Act("undo");
            if (in.GetKeyDown("Y")) Act("redo");
            if (in.GetKeyDown("G")) Act("snap");
            ViewKeys(in);
            const Vec2 pos = in.GetPointerCanvas();
            // A press picks what lies under the press itself, though the pointer may move on in the frame.
            if (in.GetPointerDown()) {
                Vec2 at = pos;
                for (const engine::InputEvent& e : in.GetFrameEvents())
                    if (e.type == engine::InputEvent::Type::Down) {
                        at = e.position;
                        break;
                    }
                OnPress(at.x, at.y, clicked);
            }
            // After the press, so a press and release within one frame are handled in that order
            // and count as a tap.
            if (in.GetPointerUp()) OnRelease(pos.x, pos.y);
            // Runs on each editing frame while the two revisions differ, so a level that did not
            // build is tried again.
            if (previewRevision != doc.Revision()) RebuildPreview();
            if (handlesRevision != doc.Revision()) RebuildHandles();
        }
    }
    UpdateSolver(dt);
    UpdateOverlay();
    // Headless, frames would race ahead of the solver's clock; keep them to the frame time.
    if (app.GetOptions().headless && solver.Running()) {
        // Sleeps for what is left of the frame: with a frame time of 20 ms and 5 ms used since the
        // last frame ended, 15 ms remain. If the time has already passed, the call returns at
        // once.
        const auto next = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(next);
    }
    frameStart = std::chrono::steady_clock::now();
}

}  // namespace editor
