// LevelConfig: 3 slices except 4 on 18-21 and 29; delay 0.5 s except none on 11-12 and 1 s on 16;
// push 10 except 12.5 on 4, 6, 19, 20, 23 and 15 on 27.
#include "level/LevelConfig.h"

std::map<int, LevelConfig> LevelConfig::BuildTable() {
    std::map<int, LevelConfig> t;
    for (int n = 1; n <= 30; ++n) {
        LevelConfig c;
        c.levelNum = n;
        c.sliceCount = (n >= 18 && n <= 21) || n == 29 ? 4 : 3;
        c.leadInterval = n == 11 || n == 12 ? 0.0f : n == 16 ? 1.0f : 0.5f;
        c.plankForce = n == 27 ? 15.0f : (n == 4 || n == 6 || n == 19 || n == 20 || n == 23) ? 12.5f : 10.0f;
        t.emplace(n, c);
    }
    return t;
}
