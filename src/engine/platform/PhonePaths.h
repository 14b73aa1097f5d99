// PhonePaths: where a phone build keeps its files. Everything lives in the app's internal storage
// (filesDir): the preference store in filesDir/plankfall/ (the user data folder), and the game's
// assets, unpacked from the package into filesDir/assets because the resource layer reads plain
// files. The package's assets come with assets.list, one resource file per line.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

class PhonePaths {
public:
    PhonePaths() = delete;

    static constexpr const char* kAssetList = "assets.list";

    // The unpacked asset folder of filesDir.
    static std::filesystem::path AssetDir(const std::filesystem::path& filesDir) {
        return filesDir / "assets";
    }

    // Points the user data folder (XDG_DATA_HOME) and the resource roots (PLANKFALL_ASSETS) into
    // filesDir; values already set in the environment are kept.
    static void Configure(const std::filesystem::path& filesDir);

    // Copies every file of from/assets.list into to/ unless to/ already holds that same list. Files
    // are read through SDL, so on Android an empty `from` reads the package's own assets. The list
    // is written last: an unpack cut short starts again at the next run. False (logged) when the
    // list is missing or names an unsafe path, or a file cannot be read or written.
    static bool UnpackAssets(const std::string& from, const std::filesystem::path& to);

    // Configure, then unpack the package's assets (or those under packagedAssets) into filesDir.
    static bool Prepare(const std::filesystem::path& filesDir, const std::string& packagedAssets = "");
};

}  // namespace engine
