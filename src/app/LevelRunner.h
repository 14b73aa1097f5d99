// LevelRunner: the developer's shortcut that plays one level straight away (--level N). Once
// start-up has run it drops the loading screen, shows the HUD and builds the level with the
// playing flag set; R rebuilds it, Escape quits. A headless run stops once the level is won (or
// after exactly --frames N frames, when given) and reports "level N: won, S stars, F frames" or
// "level N: not won, F frames".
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
    // The frame of the last failure signal ("SET_GAME_FAIL": budget spent, or the lead's fail timer),
    // or -1. A win after it still counts in the game, but its hint hand has shown first.
    int64_t GetFailFrame() const { return failFrame; }
    std::string ResultLine() const;
    int GetLevel() const { return level; }

private:
    void OnFrame(int64_t frame);
    void Build();
    engine::App& app;
    int level;
    bool started = false;
    bool won = false;
    int stars = 0;
    int64_t winFrame = -1;
    int64_t failFrame = -1;
};
