// UiMap: widgets found by path at their drawn centre (so a scripted tap clicks them), refused
// when missing, inactive or not a widget, and listed with their rects.
#include "engine/input/InputScript.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiMap.h"

namespace engine {
namespace {

// Checks that UiMap turns a widget's path into the input position where it is drawn, scaling by
// parents included, and gives a reason when it cannot. SetUp builds one half-scaled panel that the
// tests share, and Run plays a JSON script against it, with UiMap::Locate resolving each target
// while the script is fed. Clicks land in the fixture's list, which shows whether a located point
// really hits the button.
class UiMapTest : public UiFixture {
protected:
    void SetUp() override {
        // Must come first: Node parents the panel to the canvas that the base class creates.
        UiFixture::SetUp();
        // A panel half-way through a pop: its button is drawn at half size and half offset.
        panel = Node("Panel", nullptr, {0, 0}, {1080, 1920});
        panel->transform.SetLocalScale({0.5f, 0.5f, 1});
        // Under the 0.5 scale its centre falls at canvas (200, 200) and it is drawn 100 x 50.
        MakeButton("Btn", panel, {400, 400}, {200, 100});
        MakeButton("Hidden", panel, {-400, 0}, {200, 100})->GetGameObject()->SetActive(false);
        MakeImage("Toggle", panel, {0, -600}, {100, 100})->GetGameObject()->AddComponent<Toggle>();
        // Created without Node, so it has no RectTransform and serves as the target that is not a
        // widget.
        scene.CreateObject("Plain", panel);
    }
    bool Run(const char* json, int frames, std::string* err) {
        auto j = ParseJson(json);
        auto s = InputScript::Parse(*j, err);
        if (!s) return false;
        TargetLocator loc = [this](const std::string& t, Vec2& at, std::string* why) {
            return UiMap::Locate(scene, t, at, why);
        };
        for (int f = 0; f < frames; ++f) {
            // Feeding comes before Frame so that input queued for frame f is handled in that same
            // frame. A target that cannot be placed ends the run here, with the reason in err.
            if (!s->Feed(*input, f, loc, err)) return false;
            Frame();
        }
        return true;
    }
    GameObject* panel = nullptr;
};

TEST_F(UiMapTest, ScriptedTargetsClickTheWidgetWhereItIsDrawn) {
    Vec2 at;
    std::string err;
    ASSERT_TRUE(UiMap::Locate(scene, "UI_Canvas/Panel/Btn", at, &err)) << err;
    // Input has its origin at the top left with y down, so canvas (200, 200) becomes (740, 760).
    EXPECT_EQ(at, (Vec2{540 + 200, 960 - 200}));

    ASSERT_TRUE(Run(R"({"events":[{"frame":1,"type":"tap","target":"UI_Canvas/Panel/Btn"}]})", 3, &err))
        << err;
    EXPECT_EQ(clicks, std::vector<std::string>{"Btn"});
    clicks.clear();
    ASSERT_TRUE(Run(R"({"events":[{"frame":1,"type":"down","target":"UI_Canvas/Panel/Btn"},
                                  {"frame":2,"type":"up","target":"UI_Canvas/Panel/Btn"}]})",
                    3, &err))
        << err;
    EXPECT_EQ(clicks, std::vector<std::string>{"Btn"});
}

TEST_F(UiMapTest, UnplaceableTargetsStopTheScriptWithTheReason) {
    struct Case {
        const char* target;
        const char* why;
    } cases[] = {
        {"UI_Canvas/Panel/Nope", "no such object"},
        {"UI_Canvas/Panel/Hidden", "inactive"},
        {"UI_Canvas/Panel/Plain", "no RectTransform"},
    };
    for (const Case& c : cases) {
        std::string json =
            std::string(R"({"events":[{"frame":1,"type":"tap","target":")") + c.target + "\"}]}";
        std::string err;
        EXPECT_FALSE(Run(json.c_str(), 3, &err)) << c.target;
        // The message has to name the target as well as the reason, so a failing script can be
        // traced to its event.
        EXPECT_NE(err.find(c.target), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
    // A whole panel switched off hides its widgets too.
    panel->SetActive(false);
    Vec2 at;
    EXPECT_FALSE(UiMap::Locate(scene, "UI_Canvas/Panel/Btn", at, nullptr));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiMapTest, DescribesEveryButtonAndToggle) {
    scene.Find("UI_Canvas/Panel/Btn")->GetComponent<Button>()->SetInteractable(false);
    JsonValue all = UiMap::Describe(scene);
    // Btn, Hidden and Toggle; the panel and Plain carry neither a Button nor a Toggle.
    ASSERT_EQ(all.Size(), 3u);
    EXPECT_EQ(all[0]["path"].AsString(), "UI_Canvas/Panel/Btn");
    EXPECT_EQ(all[0]["kind"].AsString(), "button");
    EXPECT_FALSE(all[0]["interactable"].AsBool(true));
    EXPECT_TRUE(all[0]["active"].AsBool());
    // Left, top, width and height in input pixels: the centre (740, 760) less half of the drawn
    // 100 x 50 gives (690, 735).
    const float rect[] = {740 - 50, 760 - 25, 100, 50};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(all[0]["rect"][i].AsNumber(), rect[i], 0.05) << i;
    EXPECT_EQ(all[1]["path"].AsString(), "UI_Canvas/Panel/Hidden");
    EXPECT_FALSE(all[1]["active"].AsBool(true));
    EXPECT_EQ(all[2]["kind"].AsString(), "toggle");
    EXPECT_TRUE(all[2]["interactable"].AsBool());
}

}  // namespace
}  // namespace engine
