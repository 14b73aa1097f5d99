// Resources: templates from JSON, lookups across roots, and clear errors for broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Loads templates and scenes from small JSON files that each test writes to its own temporary
// roots, then checks the built objects or the lines logged. Setting is the component these files
// name: its Load declares the fields it knows, which lets the loader check them, and then takes
// over the values. Two kinds of fault are kept apart: some make the load fail with one log line,
// while others leave a usable template and one warning. Loaded templates belong to the Resources
// object, and the tests look at them while it is alive.
class Setting : public ComponentT<Setting> {
public:
    static constexpr std::string_view kTypeName = "TestSetting";
    // The position is the number a file may use in place of the name, so "Fast" is also 1.
    static constexpr const char* kModes[] = {"Slow", "Fast"};
    float speed = 1;
    std::string label;
    void Load(const JsonValue& s, LoadContext& context) override {
        // Declaring a field is what gets it checked. The fields mode, picture, target and other
        // are never stored here, yet a bad value in them is warned about, and a name missing from
        // this list counts as an unknown field.
        context.Fields(s, {Field::Number("speed"), Field::String("label"), Field::Enum("mode", kModes),
                           Field::Picture("picture"), Field::Child("target"), Field::SceneObject("other")});
        // Passing the current value as the fallback leaves a setting as it was when the file does
        // not mention it.
        speed = s["speed"].AsFloat(speed);
        label = s["label"].AsString(label);
    }
};

// Gives each test two empty roots and the registered component. A root is a plain folder, and
// resource names are paths below it without the extension.
class ResourcesTest : public ::testing::Test {
protected:
    fs::path dir, dir2;
    void SetUp() override {
        // Runs before each test, so the registry has to accept the same type again.
        ComponentRegistry::Instance().Register<Setting>();
        // The process id and the test's name keep parallel runs and neighbouring tests apart.
        dir = fs::temp_directory_path() / ("pf_res_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The second root lies beside the first and not inside it, so nothing in it can be found
        // through the first.
        dir2 = dir.string() + "_b";
        fs::create_directories(dir / "Levels");
        fs::create_directories(dir2 / "Audio");
        fs::create_directories(dir / "Audio");
    }
    // The framework calls this even after a failed ASSERT has left the test body early, so the
    // folders go away either way.
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(dir2);
    }
    // The stream is a temporary: it is closed, and its content written out, at the end of the
    // statement, so the file is complete before anything loads it.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    // Writes Levels/NAME and loads it quietly; answers whether it loaded and the lines logged meanwhile.
    std::pair<bool, std::vector<std::string>> LoadLogged(Resources& res, const std::string& name,
                                                         const std::string& text) {
        Write(dir / "Levels" / (name + ".json"), text);
        LogCapture cap;
        Log::SetQuiet(true);
        // The pointer is turned into a bool because callers ask no more than whether the load
        // worked.
        const bool loaded = res.LoadTemplate("Levels/" + name) != nullptr;
        Log::SetQuiet(false);
        return {loaded, cap.Texts()};
    }
};

TEST_F(ResourcesTest, BuildsATemplateTree) {
    // Short forms are filled up when read: two numbers for the position leave z at 0, two for the
    // scale leave it at 1, and a single number for the rotation turns about z.
    Write(dir / "Levels/level1.json", R"({"name":"level1","position":[10,20],"rotation":90,"scale":[2,3],
        "components":[{"type":"TestSetting","speed":2.5,"label":"x"}],
        "children":[{"name":"tipLine","active":false},{"name":"leadPoint","tag":"marker","rotation":[0,180,0]}]})");
    Resources res({dir.string()});
    const GameObject* t = res.LoadTemplate("Levels/level1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, res.LoadTemplate("Levels/level1")) << "templates are cached";
    EXPECT_EQ(t->GetName(), "level1");
    EXPECT_EQ(t->transform.GetLocalPosition(), (Vec3{10, 20, 0}));
    EXPECT_EQ(t->transform.GetLocalScale(), (Vec3{2, 3, 1}));
    // The angle is compared with a tolerance, unlike the position and scale, which are expected
    // back exactly.
    EXPECT_NEAR(t->transform.GetLocalEulerAngles().z, 90, 1e-3);
    auto* s = t->GetComponent<Setting>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "x");
    ASSERT_EQ(t->GetChildCount(), 2u);
    // Find still returns the child although it is inactive.
    EXPECT_FALSE(t->Find("tipLine")->GetActiveSelf());
    EXPECT_EQ(t->Find("leadPoint")->GetTag(), "marker");
}

TEST_F(ResourcesTest, BrokenFilesAreLoggedWithFileAndPlace) {
    struct Case {
        const char* name;
        const char* text;
        const char* expect;
    };
    // The expected texts are places: "$" is the top of the file, and keys and indices lead down
    // from there. Broken syntax has no such path, so that row expects a line number.
    const Case cases[] = {
        {"badjson", "{\"name\": \"a\",\n  \"children\": [ }", "line 2"},
        {"unknown", R"({"components":[{"type":"NoSuchThing"}]})",
         "$.components[0]: unknown component type 'NoSuchThing'"},
        {"notype", R"({"children":[{"components":[{}]}]})", "$.children[0].components[0]"},
        {"badpos", R"({"position":"here"})", "$.position"},
        {"badactive", R"({"active":1})", "$.active"},
        {"badinclude", R"({"template":"../etc/passwd"})", "$.template"},
        {"toplevel", R"([1,2])", "$: an object must be a JSON object"},
    };
    Resources res({dir.string()});
    // One Resources serves all rows, and templates are cached by name, so each row needs a name of
    // its own.
    for (const Case& c : cases) {
        const auto [loaded, lines] = LoadLogged(res, c.name, c.text);
        EXPECT_FALSE(loaded) << c.name;
        // Exactly one line, so a fault is not reported a second time by the levels above it. The
        // ASSERT also protects the access to lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::string(c.name) + ".json"), std::string::npos) << "names the file";
    }
}

// Faults that leave the template usable: the template loads and one warning names file and place.
TEST_F(ResourcesTest, ContentFaultsAreWarnedWithFileAndPlace) {
    struct Case {
        const char* name;
        const char* text;
        const char* expect;
    };
    // The place leads to the field itself, as in $.components[0].sped. Mode 2 is one past the end,
    // as the two names have the numbers 0 and 1.
    const Case cases[] = {
        {"member", R"({"components":[{"type":"TestSetting","sped":2}]})",
         "$.components[0].sped: unknown field"},
        {"objmember", R"({"positon":[1,2]})", "$.positon: unknown field"},
        {"kind", R"({"components":[{"type":"TestSetting","speed":"2"}]})",
         "$.components[0].speed: expected a number, found a string"},
        {"enabled", R"({"components":[{"type":"TestSetting","enabled":"no"}]})", "$.components[0].enabled"},
        {"enumname", R"({"components":[{"type":"TestSetting","mode":"Fsat"}]})",
         "$.components[0].mode: unknown name 'Fsat' (known: Slow, Fast)"},
        {"enumindex", R"({"components":[{"type":"TestSetting","mode":2}]})",
         "$.components[0].mode: no entry 2"},
        {"picture", R"({"components":[{"type":"TestSetting","picture":"Sprites/nope"}]})",
         "$.components[0].picture: no picture 'Sprites/nope'"},
        {"child",
         R"({"name":"a","children":[{"name":"b","components":[{"type":"TestSetting","target":"x/y"}]}]})",
         "$.children[0].components[0].target: no object 'x/y' below 'b'"},
        {"other", R"({"children":[{"name":"b"},{"components":[{"type":"TestSetting","other":"c"}]}]})",
         "$.children[1].components[0].other: no object 'c'"},
    };
    Resources res({dir.string()});
    for (const Case& c : cases) {
        const auto [loaded, lines] = LoadLogged(res, c.name, c.text);
        EXPECT_TRUE(loaded) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // File name and place are matched as one text, so they must stand next to each other in
        // the warning.
        EXPECT_NE(lines[0].find(std::string(c.name) + ".json: " + c.expect), std::string::npos) << lines[0];
    }

    // Known members, found references and a picture named twice: one line for the missing picture.
    const auto [loaded, lines] =
        LoadLogged(res, "good", R"({"name":"a","children":[{"name":"b"},{"components":[
        {"type":"TestSetting","speed":2,"mode":"Fast","target":"","other":"a/b","picture":"Levels/twice"},
        {"type":"TestSetting","mode":1,"picture":"Levels/twice","enabled":false}]}]})");
    // Here "mode" is once a name and once a number, and "enabled" is accepted although Setting
    // does not declare it. The missing picture is named by both components, and the one warning
    // points to the first.
    EXPECT_TRUE(loaded);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("good.json: $.children[1].components[0].picture: no picture 'Levels/twice'"),
              std::string::npos)
        << lines[0];
}

TEST_F(ResourcesTest, MissingResourceIsSilentAndUnsafePathsAreRefused) {
    Resources res({dir.string()});
    LogCapture cap;
    // Asking for something that does not exist is an ordinary question with the answer null,
    // unlike a file that exists and is broken, which is logged.
    EXPECT_EQ(res.LoadTemplate("Levels/level99"), nullptr);
    EXPECT_TRUE(cap.Lines().empty());
    // The list covers a step up at the start and in the middle, an absolute path, a backslash, an
    // empty name and a leading "./".
    for (const char* bad : {"../x", "/etc/passwd", "a/../../b", "a\\b", "", "./a"}) {
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
        // Resolve refuses these names itself, so callers do not have to ask IsSafePath first.
        EXPECT_EQ(res.Resolve(bad, {".json", ""}), "") << bad;
    }
    EXPECT_TRUE(Resources::IsSafePath("Sprites/SkinPanel/1_1"));
}

TEST_F(ResourcesTest, EarlierRootsWinAndFoldersMerge) {
    Write(dir / "Audio/BGM.wav", "a");
    Write(dir2 / "Audio/BGM.wav", "b");
    Write(dir2 / "Audio/click.wav", "c");
    Write(dir2 / "Audio/notes.txt", "d");
    Resources res({dir.string(), dir2.string()});
    // Both roots have this file, and the one listed first is taken.
    EXPECT_EQ(res.Resolve("Audio/BGM", {".wav"}), (dir / "Audio/BGM.wav").string());
    // The listing joins both folders: BGM appears once although it exists twice, click comes from
    // the second root, and notes.txt drops out by its extension. The names have no extension, so
    // they can be passed to Resolve.
    EXPECT_EQ(res.ListFolder("Audio", {".wav"}), (std::vector<std::string>{"Audio/BGM", "Audio/click"}));
}

TEST_F(ResourcesTest, TemplatesCanStartFromAnotherTemplate) {
    Write(dir / "Levels/base.json", R"({"name":"base","components":[{"type":"TestSetting","speed":4}],
        "children":[{"name":"kid"}]})");
    // The file gives only what differs. Name and position replace those of the base, while the
    // component and the child are taken over from it.
    Write(dir / "Levels/derived.json", R"({"template":"Levels/base","name":"derived","position":[1,2,3]})");
    Resources res({dir.string()});
    const GameObject* d = res.LoadTemplate("Levels/derived");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetName(), "derived");
    EXPECT_FLOAT_EQ(d->GetComponent<Setting>()->speed, 4);
    EXPECT_NE(d->Find("kid"), nullptr);

    // Following this reference without a check would never end, so the loader has to notice the
    // circle.
    Write(dir / "Levels/loop.json", R"({"template":"Levels/loop"})");
    Log::SetQuiet(true);
    EXPECT_EQ(res.LoadTemplate("Levels/loop"), nullptr) << "a template including itself is refused";
    Log::SetQuiet(false);
}

TEST_F(ResourcesTest, ScenesLoadAsRoots) {
    // SetUp does not make this folder, and a file stream does not create missing folders.
    fs::create_directories(dir / "scenes");
    Write(dir / "scenes/test.json", R"({"objects":[{"name":"a"},{"name":"b","children":[{"name":"c"}]}]})");
    Write(dir / "scenes/broken.json", R"({"objects":{}})");
    Resources res({dir.string()});
    // LoadScene hands the objects over to the caller. They join a scene only through AddRoots
    // below, which takes them over.
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string err;
    ASSERT_TRUE(res.LoadScene("test", roots, &err)) << err;
    ASSERT_EQ(roots.size(), 2u);
    Scene scene;
    scene.AddRoots(std::move(roots));
    // A slash at the end is tolerated: "a/" finds the root "a".
    EXPECT_NE(scene.Find("a/"), nullptr);
    EXPECT_NE(scene.Find("b/c"), nullptr);
    // A file of the wrong shape and a missing one both give false. Scene loading returns its
    // reason through err.
    EXPECT_FALSE(res.LoadScene("broken", roots, &err));
    EXPECT_NE(err.find("objects"), std::string::npos);
    EXPECT_FALSE(res.LoadScene("nothere", roots, &err));
}

}  // namespace
