// LevelRunner: plays one level straight away (--level N), before and without the menus: builds
// it with the playing flag set, R resets, Escape quits. Headless, the run stops once the level
// is won and reports "level N: won, S stars, F frames" or "level N: not won, F frames".
#pragma once
#include <cstdint>
#include <string>

#include "engine/app/App.h"

class LevelRunner {
public:
    LevelRunner(engine::App& app, int level);
    ~LevelRunner();

    bool IsWon() const { return won; }
    int GetStars() const { return stars; }
    int64_t GetWinFrame() const { return winFrame; }
    std::string ResultLine() const;
    int GetLevel() const { return level; }

private:
    void OnFrame(int64_t frame);
    engine::App& app;
    int level;
    bool started = false;
    bool won = false;
    int stars = 0;
    int64_t winFrame = -1;
};
