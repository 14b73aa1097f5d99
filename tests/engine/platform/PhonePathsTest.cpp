// Phone start-up: the store and the assets live in the app's internal storage, the packaged assets
// are unpacked there once per package, and the staged package holds what the game loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/Log.h"
#include "engine/platform/PhonePaths.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/prefs/UserPaths.h"
#include "engine/resources/Resources.h"
#include "engine/ui/FontCache.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& f, const std::string& text) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << text;
}

// A fresh temporary folder and an environment without the variables Configure sets.
class PhoneStart : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pf_phone_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        for (size_t i = 0; i < std::size(kVars); ++i) {
            if (saved[i])
                setenv(kVars[i], saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
        fs::remove_all(root);
    }
    static constexpr const char* kVars[] = {"XDG_DATA_HOME", "PLANKFALL_ASSETS"};
    std::vector<std::optional<std::string>> saved;
    fs::path root;
};

TEST_F(PhoneStart, TheStoreAndTheAssetsLiveInInternalStorage) {
    const fs::path files = root / "files";
    PhonePaths::Configure(files);
    EXPECT_EQ(UserPaths::UserDataDir(), files / "plankfall");
    EXPECT_EQ(Resources::DefaultRoots(), std::vector<std::string>{(files / "assets").string()});
    {
        auto store = SqlitePrefsStore::OpenDefault({});
        store->SetInt("NowLevel", 7);
    }
    EXPECT_TRUE(fs::is_regular_file(files / "plankfall" / "prefs.sqlite"));
    EXPECT_EQ(SqlitePrefsStore::OpenDefault({})->GetInt("NowLevel"), 7) << "kept across starts";

    // What the environment already says wins.
    setenv("XDG_DATA_HOME", (root / "elsewhere").c_str(), 1);
    PhonePaths::Configure(root / "other");
    EXPECT_EQ(UserPaths::UserDataDir(), root / "elsewhere" / "plankfall");
    EXPECT_EQ(Resources::DefaultRoots(), std::vector<std::string>{(files / "assets").string()});
}

TEST_F(PhoneStart, AssetsAreUnpackedOncePerPackage) {
    const fs::path pkg = root / "pkg", out = root / "files" / "assets";
    Write(pkg / "scenes/main.json", "{}");
    Write(pkg / "Sprites/a.png", std::string("\x89PNG\0\x01", 6));
    Write(pkg / "assets.list", "Sprites/a.png\nscenes/main.json\n");
    ASSERT_TRUE(PhonePaths::UnpackAssets(pkg.string(), out));
    EXPECT_EQ(Read(out / "Sprites/a.png"), Read(pkg / "Sprites/a.png"));
    EXPECT_EQ(Read(out / "scenes/main.json"), "{}");

    // The same package again: nothing is copied (a local change stays).
    Write(out / "scenes/main.json", "changed");
    ASSERT_TRUE(PhonePaths::UnpackAssets(pkg.string(), out));
    EXPECT_EQ(Read(out / "scenes/main.json"), "changed");

    // A new package: its files replace the old ones, and files it no longer has go.
    Write(pkg / "scenes/demo.json", "[]");
    Write(pkg / "assets.list", "scenes/demo.json\nscenes/main.json\n");
    ASSERT_TRUE(PhonePaths::UnpackAssets(pkg.string(), out));
    EXPECT_EQ(Read(out / "scenes/main.json"), "{}");
    EXPECT_EQ(Read(out / "scenes/demo.json"), "[]");
    EXPECT_FALSE(fs::exists(out / "Sprites/a.png"));
}

TEST_F(PhoneStart, ABadPackageIsRefusedAndRetriedNextTime) {
    const fs::path pkg = root / "pkg", out = root / "files" / "assets";
    EXPECT_FALSE(PhonePaths::UnpackAssets(pkg.string(), out)) << "no list";

    Write(pkg / "ok.txt", "ok");
    for (const char* bad : {"../outside.txt", "/etc/passwd", "assets.list"}) {
        Write(pkg / "assets.list", std::string("ok.txt\n") + bad + "\n");
        EXPECT_FALSE(PhonePaths::UnpackAssets(pkg.string(), out)) << bad;
        EXPECT_FALSE(fs::exists(root / "files" / "outside.txt")) << bad;
    }
    // A listed file that cannot be read: no list is left behind, so the next start unpacks again.
    Write(pkg / "assets.list", "ok.txt\nmissing.txt\n");
    EXPECT_FALSE(PhonePaths::UnpackAssets(pkg.string(), out));
    EXPECT_FALSE(fs::exists(out / "assets.list"));
    Write(pkg / "missing.txt", "here now");
    EXPECT_TRUE(PhonePaths::UnpackAssets(pkg.string(), out));
    EXPECT_EQ(Read(out / "missing.txt"), "here now");
}

TEST_F(PhoneStart, TheStagedPackageHoldsWhatTheGameLoads) {
    const char* staged = std::getenv("PF_STAGED_ASSETS");
    ASSERT_NE(staged, nullptr) << "run through ctest: the staging step sets PF_STAGED_ASSETS";
    const fs::path files = root / "files";
    ASSERT_TRUE(PhonePaths::Prepare(files, staged));

    // The list names exactly the unpacked files, and no art sources.
    std::istringstream list(Read(files / "assets" / "assets.list"));
    size_t listed = 0;
    for (std::string line; std::getline(list, line); ++listed) {
        EXPECT_TRUE(fs::is_regular_file(files / "assets" / line)) << line;
        EXPECT_NE(fs::path(line).extension(), ".svg") << line;
    }
    size_t unpacked = 0;
    for (const auto& e : fs::recursive_directory_iterator(files / "assets")) unpacked += e.is_regular_file();
    EXPECT_EQ(unpacked, listed + 1) << "every file but the list itself is listed";

    // Loading them is the game's part (a level is played from the staged package by its own test).
    Resources res(Resources::DefaultRoots());
    for (const char* scene : {"scenes/main", "scenes/demo"}) EXPECT_TRUE(res.ReadText(scene)) << scene;
    for (int n = 1; n <= 30; ++n) {
        EXPECT_FALSE(res.Resolve("Levels/level" + std::to_string(n), {".json"}).empty()) << n;
        EXPECT_FALSE(res.Resolve("Levels/plank" + std::to_string(n), {".json"}).empty()) << n;
    }
    EXPECT_FALSE(res.Resolve("Audio/BGM", {".wav"}).empty());
    EXPECT_FALSE(res.Resolve("Sprites/Sky/sky_night", {".png"}).empty());
    EXPECT_FALSE(res.ReadText("config/build") == std::nullopt);
    EXPECT_EQ(FontCache::FontFile("DejaVuSans.ttf", "system"),
              (files / "assets" / "fonts" / "DejaVuSans.ttf").string());
    EXPECT_EQ(FontCache::FontFile("DejaVuSans-Bold.ttf", "system"),
              (files / "assets" / "fonts" / "DejaVuSans-Bold.ttf").string());
}

}  // namespace
}  // namespace engine
