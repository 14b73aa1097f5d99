// WavWriter: writes mono 16-bit PCM samples as a RIFF/WAVE file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace genaudio {

class WavWriter {
public:
    // Returns false (and leaves no partial file behind) when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);
};

}  // namespace genaudio
