// WavWriter: a 44-byte canonical header followed by little-endian samples.
#include "WavWriter.h"

#include <cstdio>
#include <fstream>

namespace genaudio {

namespace {
// Builds the whole WAV file in a string in memory, then puts it on disk in one write. The two
// helpers append integers lowest byte first whatever the machine's own byte order, so the header's
// numbers and the samples go through them. Write must emit the fields in this exact order, because
// a reader finds them by position and the sizes count the bytes that follow.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

bool WavWriter::Write(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out the file's first 8 bytes: 100 samples give 36 + 200 = 236.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 22050 samples take 44100.
    Put32(bytes, static_cast<uint32_t>(sampleRate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (int16_t s : samples) Put16(bytes, static_cast<uint16_t>(s));

    // Write beside the target and rename, so a failed build never leaves a truncated clip.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace genaudio
