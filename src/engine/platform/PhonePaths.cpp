// PhonePaths: environment set-up and the asset unpacking of a phone start.
#include "engine/platform/PhonePaths.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A whole file through SDL_RWops (a package asset on Android); nullopt when it cannot be read.
std::optional<std::string> ReadAll(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string out;
    // Reads in chunks of up to 32768 bytes: a 70000-byte file can come as 32768, 32768 and 4464,
    // and the next read's 0 ends the loop. An empty file gives an empty string, not nullopt.
    char buf[1 << 15];
    size_t n = 0;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) out.append(buf, n);
    SDL_RWclose(rw);
    return out;
}

// An empty `from` must add no slash: "/assets.list" would be an absolute path instead of a package
// asset.
std::string Join(const std::string& from, const std::string& rel) {
    return from.empty() ? rel : from + "/" + rel;
}

bool WriteAll(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    // The error code is not tested here because a missing folder makes the open below fail, which
    // returns false.
    fs::create_directories(file.parent_path(), ec);
    fs::path part = file;
    part += ".part";
    {
        // The inner block ends the stream's life before the rename, so its buffer is flushed and
        // the file closed first.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    fs::rename(part, file, ec);
    return !ec;
}

}  // namespace

void PhonePaths::Configure(const fs::path& filesDir) {
    setenv("XDG_DATA_HOME", filesDir.c_str(), 0);
    // setenv copies its strings, so the temporary path may end with this statement.
    setenv("PLANKFALL_ASSETS", AssetDir(filesDir).c_str(), 0);
}

bool PhonePaths::UnpackAssets(const std::string& from, const fs::path& to) {
    std::optional<std::string> list = ReadAll(Join(from, kAssetList));
    if (!list) {
        Log::Error("assets: no " + Join(from, kAssetList) + " to unpack");
        return false;
    }
    std::ifstream stampIn(to / kAssetList, std::ios::binary);
    std::stringstream stamp;
    stamp << stampIn.rdbuf();
    // Testing the stream as well keeps a missing stamp file from matching an empty list.
    if (stampIn && stamp.str() == *list) return true;  // this package's assets are already there

    // Every name is checked before anything is deleted, so a bad list leaves the earlier unpack in
    // place.
    std::vector<std::string> files;
    std::istringstream lines(*list);
    for (std::string rel; std::getline(lines, rel);) {
        if (rel.empty()) continue;
        // The list comes from the package, yet a bad line must never write outside `to`.
        if (!Resources::IsSafePath(rel) || rel == kAssetList) {
            // A list that names itself is refused too: its copy would look like a finished unpack
            // while other files were still to come.
            Log::Error("assets: " + std::string(kAssetList) + " names an unsafe path: " + rel);
            return false;
        }
        files.push_back(rel);
    }
    std::error_code ec;
    // The old list goes with the old tree, so after a failure further down the next run finds no
    // stamp and unpacks again.
    fs::remove_all(to, ec);  // files of an older package go too
    for (const std::string& rel : files) {
        std::optional<std::string> bytes = ReadAll(Join(from, rel));
        if (!bytes) {
            Log::Error("assets: cannot read " + Join(from, rel));
            return false;
        }
        if (!WriteAll(to / rel, *bytes)) {
            Log::Error("assets: cannot write " + (to / rel).string());
            return false;
        }
    }
    if (!WriteAll(to / kAssetList, *list)) {
        Log::Error("assets: cannot write " + (to / kAssetList).string());
        return false;
    }
    Log::Info("assets: unpacked " + std::to_string(files.size()) + " files into " + to.string());
    return true;
}

bool PhonePaths::Prepare(const fs::path& filesDir, const std::string& packagedAssets) {
    Configure(filesDir);
    return UnpackAssets(packagedAssets, AssetDir(filesDir));
}

}  // namespace engine
