// The asset check behind --check-assets: the shipped scenes and templates load without a warning,
// and each kind of content fault, made in a copy of the assets, is reported once with file and place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"

namespace fs = std::filesystem;

namespace {

// The baseline for the damaged cases below: they expect exactly one fault, which only holds while
// the undamaged assets report none. Comparing with an empty list instead of checking its size
// makes a failure print the faults themselves.
TEST(CheckAssets, ShippedAssetsAreClean) {
    EXPECT_EQ(GameSetup::CheckAssets({PF_ASSETS_BUILD, PF_ASSETS_SRC}), std::vector<std::string>{});
}

// One text substitution in one asset file. The name goes into both the directory name and the test
// name, so it has to be unique and made of letters, digits or underscores.
struct Damage {
    const char* name;
    const char* file;  // below assets/
    const char* from;
    const char* to;
    // May start part-way into the place: ".graphic: no object 'onn'" leaves out the path before
    // the field.
    const char* expect;  // follows "file: " in the one fault reported
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage kDamages[] = {
    {"BadSpriteName", "Levels/plank1.json", "\"Sprites/Planks/plank_square\"",
     "\"Sprites/Planks/plank_squar\"", "$.components[2].sprite: no picture 'Sprites/Planks/plank_squar'"},
    {"UnknownField", "Levels/plank1.json", "\"textureType\"", "\"textureTyp\"",
     "$.components[4].textureTyp: unknown field"},
    {"UnknownEnumName", "Levels/plank1.json", "\"Kinematic\"", "\"Kinematc\"",
     "$.components[0].bodyType: unknown name 'Kinematc'"},
    {"MissingTemplate", "Levels/plank1.json", "\"name\": \"plank\",",
     "\"template\": \"Levels/plank_base\", \"name\": \"plank\",",
     "$.template: template 'Levels/plank_base' not found or broken"},
    {"WrongKind", "Levels/plank1.json", "\"gravityScale\": 1,", "\"gravityScale\": \"1\",",
     "$.components[0].gravityScale: expected a number, found a string"},
    {"WidgetPath", "Levels/level17.json", "\"graphic\": \"on\"", "\"graphic\": \"onn\"",
     ".graphic: no object 'onn'"},
    {"SceneObject", "scenes/demo.json", "\"connectedBody\": \"Crate\"", "\"connectedBody\": \"Crat\"",
     ".connectedBody: no object 'Crat'"},
};

class DamagedAssets : public testing::TestWithParam<Damage> {
protected:
    fs::path dir;
    void SetUp() override {
        // Process id and case name keep test processes running side by side out of each other's
        // copy. A leftover directory is removed first, because a recursive copy without an
        // overwrite option fails on files that already exist.
        dir = fs::temp_directory_path() / ("pf_check_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir);
        fs::copy(PF_ASSETS_SRC, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(DamagedAssets, OneFaultNamesFileAndPlace) {
    const Damage& d = GetParam();
    const fs::path file = dir / d.file;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string s = text.str();
    // An unreadable file leaves the text empty, so it also ends at the assertion below, before
    // replace could throw on npos. Just the first occurrence is changed.
    const size_t at = s.find(d.from);
    ASSERT_NE(at, std::string::npos) << "the shipped file changed: " << d.file;
    s.replace(at, std::string(d.from).size(), d.to);
    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the check reads it.
    std::ofstream(file, std::ios::trunc) << s;

    const auto faults = GameSetup::CheckAssets({dir.string(), PF_ASSETS_BUILD});
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    const std::string prefix = file.string() + ": ";
    const size_t f = faults[0].find(prefix);
    // The expected text is searched for only behind the prefix, so the file's own path can't
    // satisfy it.
    ASSERT_NE(f, std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find(d.expect, f + prefix.size()), std::string::npos) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedAssets, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace
