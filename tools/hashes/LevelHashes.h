// LevelHashes: replays a level's stored solution headless, as `plankfall --headless --level N
// --input FILE` does, and hashes every physics body's pose (position and angle, exact float bits)
// after every 60th frame and after the last one. Equal hashes mean a bit-identical run.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class b2World;

struct HashLine {
    int level = 0;
    int64_t frame = 0;  // frames run when the poses were taken
    size_t bodies = 0;
    uint64_t hash = 0;
    bool operator==(const HashLine&) const = default;
};

class LevelHashes {
public:
    static constexpr int64_t kEvery = 60;

    // Runs in the calling process (the game's singletons allow one such run per process).
    // False, with the reason, when the level or its solution cannot be loaded.
    static bool Run(int level, const std::string& solutionFile, std::vector<HashLine>& out,
                    std::string* error);
    // Replays the levels' stored solutions one after another in one running game: each next level
    // is built once the last one's win has cleared it (or its time ran out), as the game goes from
    // level to level. Lines count frames from each level's build, so they compare with Run's.
    static bool RunInOneGame(const std::vector<int>& levels, std::vector<std::vector<HashLine>>& out,
                             std::string* error);
    // FNV-1a over every body's x, y and angle bits, in the world's body order.
    static uint64_t HashPoses(const b2World& world, size_t* bodies);

    // "level 3 frame 120 bodies 7 hash 0123456789abcdef"
    static std::string Format(const HashLine& line);
    static std::optional<HashLine> Parse(const std::string& text);
    // The lines of a hash file by level ('#' comments and blank lines skipped); false with the
    // line number of the first bad line.
    static bool ReadFile(const std::string& file, std::map<int, std::vector<HashLine>>& out,
                         std::string* error);
    // Names the first difference of one level ("level 3 frame 120: ..."), empty when they match.
    static std::string Compare(int level, const std::vector<HashLine>& stored,
                               const std::vector<HashLine>& now);
};
