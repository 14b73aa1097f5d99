// Helpers for audio tests: a scratch asset folder that removes itself, and tiny WAV files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace pftest {

// A fresh folder under the system's temp folder, deleted with everything in it at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("pf-audio-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string Str() const { return path.string(); }
    std::filesystem::path path;
};

// Writes a mono 16-bit PCM WAV of the given length (a quiet square wave) at file, making folders.
inline void WriteWav(const std::filesystem::path& file, double seconds, int rate = 8000) {
    std::filesystem::create_directories(file.parent_path());
    uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
    uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 2000 : -2000));
}

}  // namespace pftest
