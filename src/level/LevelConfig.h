// LevelConfig: the tuning record of one level (slice budget, lead start delay, plank push),
// and the table of all thirty, built in code.
#pragma once
#include <map>

struct LevelConfig {
    int levelNum = 1;
    int sliceCount = 3;
    float leadInterval = 0.5f;
    float plankForce = 10.0f;

    static std::map<int, LevelConfig> BuildTable();
};
