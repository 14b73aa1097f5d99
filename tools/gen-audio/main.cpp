// gen-audio: writes the game's music and sound effects as WAV files into one folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Clips.h"
#include "WavWriter.h"

namespace {
// Turns one folder argument into a set of WAV files, one for each entry that AllClips returns.
// main checks the argument, creates the folder, then lets each clip render into a Synth of its own
// and passes the 16-bit samples to WavWriter. Exit codes are 0 for success, 1 for a folder or file
// that failed and 2 for bad usage.
void PrintHelp() {
    std::puts(
        "usage: gen-audio OUTDIR\n"
        "Synthesises every audio clip of the game (16-bit PCM, mono, 22050 Hz) into OUTDIR/<name>.wav.\n"
        "The output is the same on every run.");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp();
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "gen-audio: expected one output folder (see --help)\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists sets no error, so the tool can run again over its old output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen-audio: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    const auto& clips = genaudio::AllClips();
    for (const auto& clip : clips) {
        genaudio::Synth synth(genaudio::kSampleRate, clip.seconds, clip.loop);
        clip.render(synth);
        const auto file = (dir / (clip.name + ".wav")).string();
        if (!genaudio::WavWriter::Write(file, synth.ToPcm16(), genaudio::kSampleRate)) {
            std::fprintf(stderr, "gen-audio: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("gen-audio: %zu clips written to %s\n", clips.size(), dir.c_str());
    return 0;
}
