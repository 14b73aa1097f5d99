// LevelRunner: plays levels straight away, before and without the menus: builds a level with the
// playing flag set, R resets, Escape quits. With a fixed level (--level N) a headless run stops
// once the level is won (or after exactly --frames N frames, when given) and reports "level N: won, S stars,
// F frames" or "level N: not won, F frames". Without one (level 0) it plays the saved current level and moves
// on to the next after each win, so the window is a playable game until the menus exist.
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
    void Build(int n);
    engine::App& app;
    int level;
    int nextAt = -1;  // frame at which the next level is built after a win (campaign play)
    bool started = false;
    bool won = false;
    int stars = 0;
    int64_t winFrame = -1;
};
