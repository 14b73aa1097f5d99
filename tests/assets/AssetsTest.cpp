// Checks the built assets: every picture listed in assets/art/README.md is a PNG of the listed size,
// and every audio clip is a sane 16-bit PCM WAV (the music 20-40 s and loop-clean).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes the art README as the list of expected assets and holds the built files against it,
// reading PNG and WAV headers by byte offset. ParseRow splits the table rows, and the "Audio/"
// prefix decides whether a row counts as a picture or a clip. Plain tests check the two lists for
// required names and matching sizes. The same lists feed the parameterized suites, so a new
// picture or clip row brings its own test of the built file.
const std::string kBuild = PF_ASSETS_BUILD;
const std::string kReadme = std::string(PF_ASSETS_SRC) + "/art/README.md";

struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.path << " " << p.width << "x" << p.height; }

// Binary mode keeps the bytes as stored, which the header offsets below depend on. A file that
// can't be opened gives an empty string and no error, so the tests check the size before they
// index.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits a README table row "| `Sprites/UI/coin` | 96x96 | ... |" into its path and its cells after it.
bool ParseRow(const std::string& line, std::string& path, std::string& next) {
    if (line.rfind("| `", 0) != 0) return false;
    const size_t close = line.find('`', 3);
    if (close == std::string::npos || line.compare(close, 4, "` | ") != 0) return false;
    // For the sample row above, close is 18: the path is the 15 characters from 3, and the rest
    // starts at 22 with "96x96 | ...".
    path = line.substr(3, close - 3);
    next = line.substr(close + 4);
    return true;
}

// A row whose size cell doesn't parse is skipped without a message, and an unreadable README gives
// an empty list. The AssetList name test then reports the required names that are absent.
std::vector<Picture> ListedPictures() {
    std::vector<Picture> out;
    std::istringstream in(ReadFile(kReadme));
    for (std::string line, path, rest; std::getline(in, line);) {
        if (!ParseRow(line, path, rest) || path.rfind("Audio/", 0) == 0) continue;
        Picture p{path};
        char x = 0, bar = 0;
        std::istringstream cell(rest);
        // Formatted reads skip blanks, so "96x96 | ..." gives 96, 'x', 96, '|'. Checking the bar
        // turns down a cell with more text after the height, such as "96x96 px".
        if (cell >> p.width >> x >> p.height >> bar && x == 'x' && bar == '|') out.push_back(p);
    }
    return out;
}

std::vector<std::string> ListedClips() {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(kReadme));
    for (std::string line, path, rest; std::getline(in, line);)
        if (ParseRow(line, path, rest) && path.rfind("Audio/", 0) == 0) out.push_back(path.substr(6));
    return out;
}

// PNG stores numbers high byte first: 00 00 04 38 is 1080. The cast to uint8_t comes before
// widening because char may be signed, and a byte of 0x80 or more would then set the higher bits
// too.
uint32_t Be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}
uint32_t Le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) |
           (uint32_t(uint8_t(s[at + 2])) << 16) | (uint32_t(uint8_t(s[at + 3])) << 24);
}
// Returns the raw bits; the sample loop casts them to int16_t, which turns FF FF into -1.
uint16_t Le16(const std::string& s, size_t at) {
    return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8));
}

// GoogleTest takes only letters, digits and underscores in parameter names and wants them unique,
// so two paths that differ just in punctuation would clash.
std::string TestName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

// Resource paths the game's code asks for by name; the README must list every one of them.
std::set<std::string> RequiredPictures() {
    // Builds 55 names: these 2, 8 for each of 6 skins, and 5 backgrounds. The size test below
    // repeats the limits 6 and 5, so change both together.
    std::set<std::string> req = {"Textures/LineTexture", "Textures/LineEndTexture"};
    for (int n = 1; n <= 6; ++n) {
        for (const char* k : {"_1", "_2", "_3"}) req.insert("Sprites/SkinPanel/" + std::to_string(n) + k);
        for (const char* f : {"_stand", "_walk1", "_walk2", "_walk3", "_walk4"})
            req.insert("Skins/skin" + std::to_string(n) + f);
    }
    for (int n = 1; n <= 5; ++n) req.insert("Sprites/PlayInterfacePanel/bg" + std::to_string(n));
    return req;
}

const std::vector<std::string> kRequiredClips = {"BGM",   "Btn_OnClick", "Succeed", "Star",    "Gold1",
                                                 "Gold2", "Reward",      "Slider",  "Lauching"};

TEST(AssetList, ListsEveryPictureAndClipTheGameNames) {
    std::set<std::string> listed;
    for (const auto& p : ListedPictures())
        EXPECT_TRUE(listed.insert(p.path).second) << "listed twice: " << p.path;
    for (const auto& r : RequiredPictures()) EXPECT_TRUE(listed.count(r)) << "missing from the README: " << r;
    const auto clips = ListedClips();
    for (const auto& c : kRequiredClips)
        EXPECT_NE(std::find(clips.begin(), clips.end(), c), clips.end())
            << "clip missing from the README: " << c;
}

TEST(AssetList, PicturesThatAreDrawnOverEachOtherShareOneSize) {
    // operator[] adds a 0x0 Picture for a path that isn't listed. std::map doesn't move its
    // entries, so the references taken below stay valid when a later lookup adds one.
    std::map<std::string, Picture> byPath;
    for (const auto& p : ListedPictures()) byPath[p.path] = p;
    for (int n = 1; n <= 6; ++n) {
        const std::string s = std::to_string(n);
        // the star bar fills the colour picture over the silhouette
        const auto& fill = byPath["Sprites/SkinPanel/" + s + "_2"];
        const auto& back = byPath["Sprites/SkinPanel/" + s + "_3"];
        EXPECT_EQ(fill.width, back.width) << "skin " << n;
        EXPECT_EQ(fill.height, back.height) << "skin " << n;
        // every frame of a lead's animation must line up with its standing frame
        const auto& stand = byPath["Skins/skin" + s + "_stand"];
        EXPECT_GE(stand.height, 96) << "skin " << n;
        EXPECT_LE(stand.height, 192) << "skin " << n;
        for (int f = 1; f <= 4; ++f) {
            const auto& w = byPath["Skins/skin" + s + "_walk" + std::to_string(f)];
            EXPECT_EQ(w.width, stand.width) << "skin " << n << " frame " << f;
            EXPECT_EQ(w.height, stand.height) << "skin " << n << " frame " << f;
        }
    }
    for (int n = 1; n <= 5; ++n) {
        const auto& bg = byPath["Sprites/PlayInterfacePanel/bg" + std::to_string(n)];
        EXPECT_EQ(bg.width, 1080) << "bg" << n;
        EXPECT_EQ(bg.height, 1920) << "bg" << n;
    }
}

class BuiltPicture : public testing::TestWithParam<Picture> {};

TEST_P(BuiltPicture, IsAPngOfTheListedSize) {
    const Picture& p = GetParam();
    const std::string file = kBuild + "/" + p.path + ".png";
    const std::string png = ReadFile(file);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so the fixed offsets up to 25 are inside the file.
    ASSERT_GE(png.size(), 33u) << "missing or truncated: " << file;
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << file;
    ASSERT_EQ(png.substr(12, 4), "IHDR") << file;
    EXPECT_EQ(Be32(png, 16), uint32_t(p.width)) << file;
    EXPECT_EQ(Be32(png, 20), uint32_t(p.height)) << file;
    EXPECT_EQ(uint8_t(png[24]), 8) << "bit depth of " << file;
    const uint8_t colourType = uint8_t(png[25]);
    EXPECT_TRUE(colourType == 6 || colourType == 2) << "expected RGB(A), colour type " << int(colourType);
    EXPECT_GE(p.width, 8);
    EXPECT_GE(p.height, 8);
    EXPECT_LE(p.width, 2048);
    EXPECT_LE(p.height, 2048);
    EXPECT_NE(png.find("IEND"), std::string::npos) << "truncated: " << file;
}

INSTANTIATE_TEST_SUITE_P(Art, BuiltPicture, testing::ValuesIn(ListedPictures()),
                         [](const testing::TestParamInfo<Picture>& i) { return TestName(i.param.path); });

class BuiltClip : public testing::TestWithParam<std::string> {};

TEST_P(BuiltClip, IsMono16BitPcmOfSaneLength) {
    const std::string& name = GetParam();
    const std::string file = kBuild + "/Audio/" + name + ".wav";
    const std::string wav = ReadFile(file);
    // 44 bytes are the plain PCM layout: 12 of RIFF header, 24 of fmt chunk, 8 of data chunk
    // header. The offsets below hold for that layout, so a clip with another chunk between fmt and
    // data fails at offset 36.
    ASSERT_GE(wav.size(), 44u) << "missing or truncated: " << file;
    ASSERT_EQ(wav.substr(0, 4), "RIFF");
    ASSERT_EQ(wav.substr(8, 4), "WAVE");
    ASSERT_EQ(wav.substr(12, 4), "fmt ");
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << "RIFF size";
    EXPECT_EQ(Le16(wav, 20), 1) << "PCM";
    EXPECT_EQ(Le16(wav, 22), 1) << "mono";
    const uint32_t rate = Le32(wav, 24);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
    EXPECT_EQ(Le16(wav, 34), 16) << "bits per sample";
    ASSERT_EQ(wav.substr(36, 4), "data");
    const uint32_t bytes = Le32(wav, 40);
    // A mismatch has to stop the test here, because this count from the header bounds the loop
    // that reads the samples out of wav.
    ASSERT_EQ(bytes, wav.size() - 44) << "data size";
    // A mono sample is 2 bytes, so 44100 bytes at 22050 Hz are 22050 samples, or one second.
    const size_t n = bytes / 2;
    const double seconds = double(n) / rate;
    if (name == "BGM") {
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
    } else {
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 3.0);
    }
    std::vector<int> s(n);
    int peak = 0;
    for (size_t i = 0; i < n; ++i) {
        s[i] = int16_t(Le16(wav, 44 + 2 * i));
        peak = std::max(peak, std::abs(s[i]));
    }
    EXPECT_GT(peak, 8000) << "too quiet";
    if (name == "BGM") {
        // the loop point joins smoothly: no jump bigger than the tune's own steps
        EXPECT_LT(std::abs(s.back() - s.front()), 3000);
    } else {
        // effects fade out instead of ending with a click
        EXPECT_LT(std::abs(s.back()), 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, BuiltClip, testing::ValuesIn(ListedClips()),
                         [](const testing::TestParamInfo<std::string>& i) { return TestName(i.param); });

}  // namespace
