// PlayableLevel: a level document turned into templates the game builds, put in one level's place
// in the catalogue; used to play a level file (--level-file), by the solver, and by the editor's
// test play.
#pragma once
#include <memory>
#include <string>

#include "editor/LevelDoc.h"
#include "engine/scene/GameObject.h"

namespace engine {
class App;
class Resources;
}  // namespace engine

namespace editor {

// The slot a level of one's own plays in.
constexpr int kLevelFileSlot = 1;

class PlayableLevel {
public:
    // false (error filled, every content warning named) when the templates do not build clean.
    bool Build(const LevelDoc& doc, engine::Resources& resources, std::string* error);
    // Into the catalogue of the running game; false before the game has started up.
    bool Install(int slot) const;

private:
    std::unique_ptr<engine::GameObject> level, plank;
    Tuning tuning;
};

// Reads the level file at path and has it played in place of level `slot` from the game's first
// frame on. Call before the LevelRunner is made, so the level is in place when it builds.
bool PlayLevelFile(engine::App& app, const std::string& path, int slot, std::string* error);

}  // namespace editor
