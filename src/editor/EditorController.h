// EditorController: the level editor in the game's window (--edit N, --edit new). The level is
// shown as the game builds it (not playing, so nothing moves); an overlay of engine widgets holds
// the tools, the palette, the handles of the pieces, the markers and the plank's points, and the
// solver's verdict. Every widget has a path, so scripted taps and drags by target reach them:
//   EditorCanvas/tools/NAME     play undo redo snap tip save confirm delete rotL rotR wider
//                               narrower taller shorter gap facing hole, slices-/+ interval-/+ force-/+
//   EditorCanvas/palette/KIND   ground boardwalk wall ledge stoneLedge block crate special11 platform16
//   EditorCanvas/handles/NAME   piece_NAME, leadPoint, endPoint, plankPoint, point_P_I (plank path P,
//                               point I), mid_P_I (drag to insert a point after point I); of the
//                               second plank of two plank1_point_P_I, plank1_mid_P_I; resize and
//                               rotate (the selected piece's corner and knob)
// Keys: P test-plays (Escape returns), Z undoes, Y redoes, G toggles the grid.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelDoc.h"
#include "editor/PlayableLevel.h"
#include "editor/SolverJob.h"

namespace engine {
class App;
class GameObject;
class Text;
class Input;
}  // namespace engine

namespace editor {

struct EditorSettings {
    int solverBudget = 20;  // seconds of search per run
    int solverJobs = 4;
    int solverSamples = 40;
    std::string solverPath;      // default: next to the program
    std::string assetsRoot;      // where a shipped level is saved (the folder holding Levels/)
    std::string userLevelsDir;   // where a new level is saved
    double settleSeconds = 1.0;  // pause after an edit before the solver starts
};

class EditorController {
public:
    // edit: 1-30 for that level, 0 for a new one. nullptr (error filled) when it cannot open.
    static std::unique_ptr<EditorController> Open(engine::App& app, int edit, EditorSettings settings,
                                                  std::string* error);
    EditorController(engine::App& app, LevelDoc doc, EditorSettings settings);
    ~EditorController();

    const LevelDoc& Doc() const { return doc; }
    const std::string& Message() const { return message; }
    bool Playing() const { return playing; }
    // The file a new level went to on its last save ("" before).
    const std::string& SavedFile() const { return savedFile; }

private:
    void OnFrame(int64_t frame);
    void BuildCanvas();
    engine::GameObject* MakeButton(engine::GameObject* parent, const std::string& name, double x, double y,
                                   double w, double h, const std::string& label,
                                   const std::string& sprite = "");
    engine::Text* MakeText(const std::string& name, double x, double y, double w, double h, int size);
    void RebuildHandles();
    void RebuildPreview();
    void Act(const std::string& action);
    void Apply(const std::string& why, const std::string& done);
    void OnPress(double cx, double cy, bool clicked);
    void OnRelease(double cx, double cy);
    void Drop(const std::string& handle, double dx, double dy, double lx, double ly);
    void Play();
    void StopPlay();
    void Save(bool confirmed);
    void UpdateSolver(double dt);
    void UpdateOverlay();
    double Snap(double v, double grid) const;
    int Slot() const { return doc.Number() > 0 ? doc.Number() : kLevelFileSlot; }
    Vec2d PlankOrigin(size_t which) const;  // the origin of plank `which`'s points, level px
    // A piece's middle, axes (u along its width, v along its height) and size, level px.
    struct PieceFrame {
        Vec2d centre, u, v;
        double w = 0, h = 0;
    };
    std::optional<PieceFrame> PieceFrameOf(const std::string& name) const;
    // The view: zoom about the level point `pan` shown at the middle. Not an edit: undo skips it.
    void SetView(double z, Vec2d p, bool say);
    void SayView();
    void ViewKeys(const engine::Input& in);
    void StartPan(double cx, double cy);
    void UpdatePan(double cx, double cy);
    // Scales the level and the plank for the view (unscaled: as the game shows them).
    void ApplyView(bool unscaled = false);
    Vec2d ToView(Vec2d level) const;                   // level px to the overlay's px
    Vec2d PointerToLevel(double cx, double cy) const;  // canvas px of a pointer to level px

    engine::App& app;
    LevelDoc doc;
    EditorSettings settings;
    std::unique_ptr<PlayableLevel> playable;
    SolverJob solver;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* handles = nullptr;
    engine::Text* infoText = nullptr;
    engine::Text* solverText = nullptr;
    engine::Text* messageText = nullptr;
    engine::GameObject* confirmButton = nullptr;
    std::vector<std::string> actions;  // clicked this frame, run after it
    std::string message, selected, dragging, savedFile;
    std::string knownSolution;  // the last win known (the stored one at first), replayed by each run
    double pressX = 0, pressY = 0;
    double zoom = 1;
    Vec2d pan{0, 0}, panFrom{0, 0}, panPress{0, 0};  // the view's middle; at the pan's start; where it began
    bool panning = false, middlePan = false;
    bool started = false, playing = false, won = false, snap = false, showTip = false;
    int handlesRevision = -1, previewRevision = -1;
    int solverRevision = -1;  // the revision the running or last run belongs to
    int wonRevision = -1;     // the revision a finished run has won
    double sinceEdit = 0;
    int lastRevision = 0;
    std::chrono::steady_clock::time_point frameStart;
};

}  // namespace editor
