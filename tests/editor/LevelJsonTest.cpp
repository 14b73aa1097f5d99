// The editor writes the templates exactly as the generator does: every shipped level and plank
// loaded and saved unchanged gives its file back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/LevelDoc.h"
#include "editor/LevelJson.h"

namespace {

// Checks that the editor's JSON writer gives back the text it was fed: first single decimals, then
// a small document, then the shipped levels and planks loaded through LevelDoc. Files are read in
// binary so that no line ending is changed on the way. A file that cannot be opened reads as an
// empty string, so the comparison fails instead of the read.
std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(LevelJson, DecimalsAsTheGeneratorWritesThem) {
    // The pairs sit on both sides of each switch to exponent form: 0.0001 is plain but 1e-05 is
    // not, and 1234567890123456.0 is plain but 1e+16 is not. Negative zero keeps its sign.
    const std::pair<double, const char*> cases[] = {{36.0, "36.0"},
                                                    {-98.5, "-98.5"},
                                                    {0.0, "0.0"},
                                                    {-0.0, "-0.0"},
                                                    {0.1, "0.1"},
                                                    {0.0001, "0.0001"},
                                                    {1e-05, "1e-05"},
                                                    {1.5e-07, "1.5e-07"},
                                                    {1e16, "1e+16"},
                                                    {1234567890123456.0, "1234567890123456.0"},
                                                    {680.89, "680.89"},
                                                    {1.0 / 3, "0.3333333333333333"},
                                                    {123456789.125, "123456789.125"}};
    for (auto [v, want] : cases) EXPECT_EQ(editor::WriteDecimal(v), want) << v;
}

TEST(LevelJson, KeepsOrderKindsEmptiesAndEscapes) {
    // "b" stands before "a" to catch sorted keys, and 1 beside 1.0 to catch a lost number kind.
    // The control character stays escaped while the UTF-8 bytes stay raw.
    const std::string text =
        "{\n \"b\": 1,\n \"a\": 1.0,\n \"e\": [],\n \"o\": {},\n \"s\": \"q\\\"\\\\\\n\\u0001 "
        "\xe5\xa5\xbd\",\n"
        " \"n\": null,\n \"t\": [\n  true,\n  -2\n ]\n}\n";
    auto j = editor::ParseLevelJson(text);
    ASSERT_TRUE(j);
    EXPECT_EQ(editor::WriteLevelJson(*j), text);
    std::string error;
    EXPECT_FALSE(editor::ParseLevelJson("{\"a\": ", &error));
    EXPECT_FALSE(error.empty());
}

TEST(LevelJson, EveryShippedLevelRoundTripsByteForByte) {
    int seen = 0;
    for (int n = 1; n <= 30; ++n) {
        const std::filesystem::path lf = "assets/Levels/level" + std::to_string(n) + ".json";
        const std::filesystem::path pf = "assets/Levels/plank" + std::to_string(n) + ".json";
        // A missing level does not end the loop, but it leaves seen below 30, so the last check
        // still fails.
        if (!std::filesystem::exists(lf)) continue;
        std::string error;
        auto doc = editor::LevelDoc::LoadShipped("assets/Levels", n, &error);
        ASSERT_TRUE(doc) << error;
        EXPECT_EQ(doc->LevelText(), Read(lf)) << lf;
        EXPECT_EQ(doc->PlankText(), Read(pf)) << pf;
        ++seen;
    }
    EXPECT_EQ(seen, 30);
}

}  // namespace
