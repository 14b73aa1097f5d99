// Clips: the game's music and sound effects, each a recipe that renders into a Synth.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace genaudio {

struct Clip {
    std::string name;  // clip name = file name without ".wav"
    double seconds;
    bool loop;
    void (*render)(Synth&);
};

// Every clip the game loads from its "Audio" folder, music first.
const std::vector<Clip>& AllClips();

constexpr int kSampleRate = 22050;

}  // namespace genaudio
