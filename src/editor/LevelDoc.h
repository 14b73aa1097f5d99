// LevelDoc: one level as the editor holds it: the level template (scenery in canvas px, the
// lead's start, the end point), the plank template (outline and holes in world units, relative to
// the plank point) and the tuning. Every edit is checked first and refused with its reason
// (answered as a non-empty string); an accepted edit can be undone and redone.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelJson.h"
#include "editor/PlankShape.h"

namespace editor {

struct Tuning {
    int sliceCount = 3;
    double leadInterval = 0.5;
    double plankForce = 10.0;
    bool operator==(const Tuning&) const = default;
};

// What the palette can add: the level pieces' art.
enum class PieceKind { Ground, Boardwalk, Wall, Ledge, StoneLedge, Block, Crate, Lift11, Platform16 };
const std::vector<PieceKind>& PaletteKinds();
const char* PieceKindName(PieceKind kind);

class LevelDoc {
public:
    // A shipped level: templates levelN.json and plankN.json from levelsDir, the table's tuning
    // (shown, not editable).
    static std::optional<LevelDoc> LoadShipped(const std::string& levelsDir, int n, std::string* error);
    // A level of one's own: one file with the tuning and both templates (see BundleText).
    static std::optional<LevelDoc> LoadBundle(const std::string& path, std::string* error);
    static std::optional<LevelDoc> FromBundleText(const std::string& text, std::string* error);
    // The empty start: ground under the lead, a plank, the end point.
    static LevelDoc NewLevel();

    int Number() const { return number; }  // 1-30, or 0 for a level of one's own
    bool TuningFixed() const { return number > 0; }
    const Json& Level() const { return level; }
    const Json& Plank() const { return plank; }
    const Tuning& GetTuning() const { return tuning; }
    std::string LevelText() const { return WriteLevelJson(level); }
    std::string PlankText() const { return WriteLevelJson(plank); }
    // {"sliceCount", "leadInterval", "plankForce", "level", "plank"}.
    std::string BundleText() const;
    // Counts accepted edits, undos and redos: the solver's results belong to one revision.
    int Revision() const { return revision; }

    // Scenery: the level's pieces other than its markers, by name.
    std::vector<std::string> PieceNames() const;
    const Json* FindChild(const std::string& name) const;
    std::string MovePiece(const std::string& name, double dx, double dy);
    std::string RotatePiece(const std::string& name, double degrees);  // sets the rotation
    std::string ResizePiece(const std::string& name, double w, double h);
    // Adds a piece centred at (x, y); its name goes to *added.
    std::string AddPiece(PieceKind kind, double x, double y, std::string* added = nullptr);
    std::string DeletePiece(const std::string& name);
    // Splits a level box piece (ground, deck, ledge) in two, leaving out x0..x1 (canvas px).
    std::string CutGap(const std::string& name, double x0, double x1);

    // Markers, canvas px.
    std::string SetLead(double x, double y, bool facingLeft);
    std::string SetEnd(double x, double y);
    std::string SetPlankAt(double x, double y);
    // The hint: the first cut of a known solution, canvas px of the level (y up).
    std::string SetTipLine(double ax, double ay, double bx, double by);

    // The plank (`which` of a level's several): path 0 is the outline, 1.. the holes; world units,
    // relative to the plank's own place (PlankOffset from the plank point, for one of several).
    size_t PlankCount() const;
    Vec2d PlankOffset(size_t which) const;
    std::vector<Ring> PlankPaths(size_t which = 0) const;
    std::string MovePlankPoint(size_t path, size_t index, Vec2d p, size_t which = 0);
    std::string InsertPlankPoint(size_t path, size_t index, Vec2d p, size_t which = 0);  // before index
    std::string DeletePlankPoint(size_t path, size_t index, size_t which = 0);
    std::string AddHole(const Ring& hole, size_t which = 0);
    std::string RemoveHole(size_t hole, size_t which = 0);  // hole >= 1
    std::string SetPlankPaths(const std::vector<Ring>& paths, size_t which = 0);

    std::string SetTuning(const Tuning& t);

    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    bool Undo() { return Step(undo, redo); }
    bool Redo() { return Step(redo, undo); }

private:
    struct State {
        Json level, plank;
        Tuning tuning;
    };
    Json* Child(const std::string& name);
    std::string SetMarker(const char* name, double x, double y, const std::function<void(Json&)>& more);
    Json* PlankObject(size_t which);
    Json* PlankCollider(size_t which);
    const Json* PlankCollider(size_t which) const;
    void Commit(State before);
    State Snapshot() const { return {level, plank, tuning}; }
    void Restore(State s) {
        level = std::move(s.level);
        plank = std::move(s.plank);
        tuning = s.tuning;
    }
    // Goes back (or forth) one state, keeping the present on the other list.
    bool Step(std::vector<State>& from, std::vector<State>& to);
    // Applies change to a copy; keeps it (undoable) when change answers "".
    template <class F>
    std::string Edit(F&& change);

    int number = 0;
    Json level, plank;
    Tuning tuning;
    int revision = 0;
    int pieceCount = 0;
    std::vector<State> undo, redo;
};

}  // namespace editor
