// The interface scene as built from assets/scenes/main.json and assets/UI: every widget the
// controller looks up exists at its path with its kind, the panels are stacked so each pop-in
// covers what it pops over, the black flash lets presses through, and everything is readable
// and pressable at phone size.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiMap.h"

namespace {

using engine::GameObject;

// Loads the main scene for each test and checks its canvas in one of two states. As loaded, the
// tree is searched by path, compared by sibling order and measured. Where a test needs woken
// components or laid-out rectangles, it moves the canvas out of the fixture into a fresh
// engine::Scene with a Resources service of its own. Component types have to be registered before
// the scene is loaded, and the service added before the canvas. The expected paths, kinds and
// counts are tables in the tests, to be changed together with the scene.
enum class Kind { Node, Image, Text, Button, Toggle };

// Looks for one component and ignores the others, so an object can satisfy several kinds. The
// widget table uses this to list SucceedPanel/nextLevelBtn both as a Button and as an Image.
bool HasKind(const GameObject* o, Kind k) {
    switch (k) {
        case Kind::Node:
            return o->GetComponent<engine::RectTransform>() != nullptr;
        case Kind::Image:
            return o->GetComponent<engine::Image>() != nullptr;
        case Kind::Text:
            return o->GetComponent<engine::Text>() != nullptr;
        case Kind::Button:
            return o->GetComponent<engine::Button>() != nullptr;
        case Kind::Toggle:
            return o->GetComponent<engine::Toggle>() != nullptr;
    }
    return false;
}

class UiScene : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, so the component types are known before LoadScene
    // builds objects from them.
    static void SetUpTestSuite() {
        GameSetup::RegisterComponents();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
    }
    // Each test gets a newly loaded tree, so one that moves the canvas away doesn't affect the
    // next. A failed ASSERT here keeps the test body from running, which is why the tests use
    // canvas without a null check.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(resources.LoadScene("main", roots, &error)) << error;
        for (auto& r : roots)
            if (r->GetName() == "UI_Canvas") canvas = r.get();
        ASSERT_NE(canvas, nullptr);
    }
    // Every object of a subtree, with its path from the canvas.
    void Walk(const GameObject* o, const std::string& path,
              const std::function<void(const GameObject*, const std::string&)>& f) const {
        // The parent is visited before its children, and inactive objects are visited too. Names
        // join with a slash, so the canvas's child SkinPanel arrives as "UI_Canvas/SkinPanel".
        f(o, path);
        for (size_t i = 0; i < o->GetChildCount(); ++i)
            Walk(o->GetChild(i), path + "/" + o->GetChild(i)->GetName(), f);
    }

    engine::Resources resources{engine::Resources::DefaultRoots()};
    std::vector<std::unique_ptr<GameObject>> roots;
    // Points into roots and owns nothing. Moving the unique_ptr into a scene leaves the object
    // where it is but empties its slot in roots.
    GameObject* canvas = nullptr;
};

TEST_F(UiScene, EveryLookedUpWidgetIsThereWithItsKind) {
    struct Widget {
        const char* path;
        Kind kind;
    };
    // Paths are relative to the canvas, without the "UI_Canvas/" that the scene-wide lookups
    // further down start with.
    const Widget widgets[] = {
        {"LoadingPanel", Kind::Node},
        {"EntrancePanel", Kind::Node},
        {"SettingPanel", Kind::Node},
        {"LevelPanel", Kind::Node},
        {"SkinPanel", Kind::Node},
        {"SucceedPanel", Kind::Node},
        {"LotteryPanel", Kind::Node},
        {"RewardBoxPanel", Kind::Node},
        {"PlayInterfacePanel", Kind::Node},
        {"BlackImg", Kind::Image},
        {"LoadingPanel/loadingBg/loadingImg", Kind::Image},
        {"LoadingPanel/loadingBg", Kind::Node},
        {"LoadingPanel/logo", Kind::Node},
        {"LoadingPanel/bg", Kind::Image},
        {"EntrancePanel/startBtn", Kind::Button},
        {"EntrancePanel/eSettingBtn", Kind::Button},
        {"EntrancePanel/eSkinBtn", Kind::Button},
        {"EntrancePanel/eLevelBtn", Kind::Button},
        {"EntrancePanel/allStar/Text", Kind::Text},
        {"EntrancePanel/gold/Text", Kind::Text},
        {"SettingPanel/closeBtn", Kind::Button},
        {"SettingPanel/content/sound", Kind::Button},
        {"SettingPanel/content/sound/close", Kind::Node},
        {"SettingPanel/content/sound/toggle", Kind::Node},
        {"SettingPanel/content/vibrate", Kind::Button},
        {"SettingPanel/content/vibrate/close", Kind::Node},
        {"SettingPanel/content/vibrate/toggle", Kind::Node},
        {"LevelPanel/homeBtn", Kind::Button},
        {"LevelPanel/allStar/Text", Kind::Text},
        {"LevelPanel/Scroll View/Viewport/Content", Kind::Node},
        {"SkinPanel/homeBtn", Kind::Button},
        {"SkinPanel/gold/Text", Kind::Text},
        {"SkinPanel/showSkin", Kind::Image},
        {"SkinPanel/unlockBtn", Kind::Button},
        {"SkinPanel/unlockBtn/Text", Kind::Text},
        {"SkinPanel/Scroll View/Viewport/Content", Kind::Node},
        {"SucceedPanel/bg", Kind::Image},
        {"SucceedPanel/homeBtn", Kind::Button},
        {"SucceedPanel/nextLevelBtn", Kind::Button},
        {"SucceedPanel/nextLevelBtn", Kind::Image},
        {"SucceedPanel/lotteryBtn", Kind::Button},
        {"SucceedPanel/lotteryBtn", Kind::Image},
        {"SucceedPanel/level/Text", Kind::Text},
        {"SucceedPanel/allStar/Text", Kind::Text},
        {"SucceedPanel/gold/Text", Kind::Text},
        {"SucceedPanel/rewardProgessContent", Kind::Node},
        {"SucceedPanel/starContent", Kind::Node},
        {"SucceedPanel/skinBg", Kind::Image},
        {"SucceedPanel/skinBg/skinProgress", Kind::Image},
        {"SucceedPanel/skinBg/Text", Kind::Text},
        {"SucceedPanel/keyContent", Kind::Node},
        {"SucceedPanel/keyIcon", Kind::Node},
        {"LotteryPanel/gold/Text", Kind::Text},
        {"LotteryPanel/bestReward", Kind::Node},
        {"LotteryPanel/bestReward/gold", Kind::Node},
        {"LotteryPanel/bestReward/skin", Kind::Image},
        {"LotteryPanel/getMoreThreeBtn", Kind::Button},
        {"LotteryPanel/getMoreThreeBtn", Kind::Image},
        {"LotteryPanel/noThanksBtn", Kind::Button},
        {"LotteryPanel/keyContent", Kind::Node},
        {"LotteryPanel/boxContent", Kind::Node},
        {"RewardBoxPanel/bg", Kind::Image},
        {"RewardBoxPanel/box", Kind::Image},
        {"RewardBoxPanel/getRewardBtn", Kind::Button},
        {"RewardBoxPanel/noThanksBtn", Kind::Button},
        {"RewardBoxPanel/reward", Kind::Node},
        {"PlayInterfacePanel/bg", Kind::Image},
        {"PlayInterfacePanel/homeBtn", Kind::Button},
        {"PlayInterfacePanel/tipsBtn", Kind::Button},
        {"PlayInterfacePanel/resetBtn", Kind::Button},
        {"PlayInterfacePanel/sliceCountContent", Kind::Node},
        {"PlayInterfacePanel/tipHandImg", Kind::Node},
        {"PlayInterfacePanel/level/Text", Kind::Text},
    };
    for (const Widget& w : widgets) {
        const GameObject* o = canvas->Find(w.path);
        ASSERT_NE(o, nullptr) << w.path;
        // A wrong kind lets the loop go on, while a missing path ends the test. The kind prints as
        // its position in the enum, so 3 means Button.
        EXPECT_TRUE(HasKind(o, w.kind)) << w.path << " kind " << static_cast<int>(w.kind);
    }

    // The lists: children in order, each with its parts.
    struct List {
        const char* parent;
        size_t count;
        Kind kind;
        // Paths from each child of the list, not from the parent; an empty list means that only
        // the count and the child's own kind are checked.
        std::vector<std::pair<const char*, Kind>> parts;
    };
    const List lists[] = {
        {"LevelPanel/Scroll View/Viewport/Content",
         30,
         Kind::Button,
         {{"locking", Kind::Node}, {"starContent", Kind::Node}}},
        {"SkinPanel/Scroll View/Viewport/Content", 6, Kind::Toggle, {{"locking", Kind::Node}}},
        {"LotteryPanel/boxContent",
         9,
         Kind::Button,
         {{"goldContent", Kind::Node},
          {"box", Kind::Image},
          {"result", Kind::Node},
          {"result/skin", Kind::Image},
          {"result/gold", Kind::Node},
          {"result/gold/Text", Kind::Text}}},
        {"SucceedPanel/starContent", 3, Kind::Toggle, {{"Background/Checkmark", Kind::Image}}},
        {"SucceedPanel/rewardProgessContent", 5, Kind::Toggle, {}},
        {"SucceedPanel/keyContent", 3, Kind::Toggle, {}},
        {"LotteryPanel/keyContent", 3, Kind::Toggle, {}},
        {"PlayInterfacePanel/sliceCountContent", 4, Kind::Node, {}},
    };
    for (const List& l : lists) {
        const GameObject* p = canvas->Find(l.parent);
        ASSERT_NE(p, nullptr) << l.parent;
        // Has to stop the test on a mismatch, since the loop below fetches children by index up to
        // this count.
        ASSERT_EQ(p->GetChildCount(), l.count) << l.parent;
        for (size_t i = 0; i < l.count; ++i) {
            const GameObject* c = p->GetChild(i);
            EXPECT_TRUE(HasKind(c, l.kind)) << l.parent << " #" << i;
            for (auto [part, kind] : l.parts) {
                const GameObject* o = c->Find(part);
                EXPECT_TRUE(o && HasKind(o, kind)) << l.parent << " #" << i << " " << part;
            }
        }
    }
    // Level button i is level i + 1 and shows it; each has three star toggles.
    const GameObject* levels = canvas->Find("LevelPanel/Scroll View/Viewport/Content");
    for (size_t i = 0; i < levels->GetChildCount(); ++i) {
        const GameObject* b = levels->GetChild(i);
        // Ties the sibling order to the level number: child 0 must show "1" and child 29 "30".
        // Reordering the buttons in the scene breaks this even when all 30 are there.
        EXPECT_EQ(b->Find("Text")->GetComponent<engine::Text>()->GetText(), std::to_string(i + 1));
        const GameObject* stars = b->Find("starContent");
        ASSERT_EQ(stars->GetChildCount(), 3u);
        for (size_t j = 0; j < 3; ++j) EXPECT_TRUE(HasKind(stars->GetChild(j), Kind::Toggle));
    }
    // A burst of at least six coins per chest, and nothing else in the group: every child flies.
    const GameObject* chests = canvas->Find("LotteryPanel/boxContent");
    for (size_t i = 0; i < chests->GetChildCount(); ++i) {
        const GameObject* coins = chests->GetChild(i)->Find("goldContent");
        EXPECT_GE(coins->GetChildCount(), 6u) << "chest " << i;
        for (size_t j = 0; j < coins->GetChildCount(); ++j)
            EXPECT_TRUE(HasKind(coins->GetChild(j), Kind::Image) && coins->GetChild(j)->GetChildCount() == 0)
                << "chest " << i << " coin " << j;
    }
}

TEST_F(UiScene, PanelsStackSoEachPopInCoversWhatItPopsOver) {
    // Gives a panel's sibling index, where a higher index lies on top. For a missing name
    // ADD_FAILURE has already failed the test, so the -1 can't hide the problem even if the
    // comparison with it holds.
    auto at = [&](const char* name) {
        for (size_t i = 0; i < canvas->GetChildCount(); ++i)
            if (canvas->GetChild(i)->GetName() == name) return static_cast<int>(i);
        ADD_FAILURE() << name;
        return -1;
    };
    // Each pair is the upper panel, then the one it must cover. The pairs chain, so LotteryPanel
    // above SucceedPanel and SucceedPanel above PlayInterfacePanel also puts the lottery above the
    // HUD. Panels with no chain between them, such as LevelPanel and SettingPanel, may come in
    // either order.
    const std::pair<const char*, const char*> over[] = {
        {"EntrancePanel", "PlayInterfacePanel"}, {"SettingPanel", "EntrancePanel"},
        {"LevelPanel", "EntrancePanel"},         {"SkinPanel", "EntrancePanel"},
        {"SucceedPanel", "PlayInterfacePanel"},  {"LotteryPanel", "SucceedPanel"},
        {"RewardBoxPanel", "SucceedPanel"},      {"BlackImg", "SkinPanel"},
    };
    for (auto [top, under] : over) EXPECT_GT(at(top), at(under)) << top << " over " << under;
    EXPECT_EQ(at("LoadingPanel"), static_cast<int>(canvas->GetChildCount()) - 1) << "loading over everything";

    // The flash never catches a press; the HUD's own node leaves the play area free.
    EXPECT_FALSE(canvas->Find("BlackImg")->GetComponent<engine::Image>()->raycastTarget);
    // The HUD node must have no Image at all, while its bg child needs one for the backdrop and so
    // has raycastTarget switched off instead.
    EXPECT_EQ(canvas->Find("PlayInterfacePanel")->GetComponent<engine::Image>(), nullptr);
    EXPECT_FALSE(canvas->Find("PlayInterfacePanel/bg")->GetComponent<engine::Image>()->raycastTarget);
    // Placeholders are there but off.
    for (const char* p : {"SucceedPanel", "LotteryPanel", "RewardBoxPanel"})
        EXPECT_FALSE(canvas->Find(p)->GetActiveSelf()) << p;
}

TEST_F(UiScene, SkinTogglesAreOneExclusiveGroup) {
    const GameObject* content = canvas->Find("SkinPanel/Scroll View/Viewport/Content");
    auto* group = content->GetComponent<engine::ToggleGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->allowSwitchOff);
    // Waking the panel joins every toggle to that group, with one on from the start.
    engine::Scene scene;
    // Goes in before the roots because images load their pictures when woken and need the service
    // by then.
    scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
    std::vector<std::unique_ptr<GameObject>> trees;
    // Only the canvas is handed over; the other roots stay with the fixture. After the move r is
    // null, so the comparison can't match it again.
    for (auto& r : roots)
        if (r.get() == canvas) trees.push_back(std::move(r));
    scene.AddRoots(std::move(trees));
    auto* live =
        scene.Find("UI_Canvas/SkinPanel/Scroll View/Viewport/Content")->GetComponent<engine::ToggleGroup>();
    // Six is the number of skin toggles the widget test counts under the same Content node, so the
    // two change together.
    ASSERT_EQ(live->GetToggles().size(), 6u);
    EXPECT_TRUE(live->AnyTogglesOn());
}

TEST_F(UiScene, ReadableAndPressableAtPhoneSize) {
    // Text at least 28 reference px (14 px on a 540-wide window); anything pressable at least
    // 144 x 144 (48 dp).
    Walk(canvas, "UI_Canvas", [](const GameObject* o, const std::string& path) {
        if (auto* t = o->GetComponent<engine::Text>()) {
            EXPECT_GE(t->GetFontSize(), 28) << path;
        }
        // Button and Toggle both convert to Selectable, so one size check serves for either. The
        // null test below passes over objects that have neither.
        const engine::Selectable* s = o->GetComponent<engine::Button>();
        if (!s) s = o->GetComponent<engine::Toggle>();
        if (s && s->IsInteractable()) {
            // The size is multiplied by the object's own scale only, not by that of its parents. A
            // 160-wide button at scale 0.9 comes to 144 and just passes; at 0.8 it is 128 and
            // fails.
            const Vec2 size = o->GetComponent<engine::RectTransform>()->GetSize();
            EXPECT_GE(size.x * o->transform.GetLocalScale().x, 144) << path;
            EXPECT_GE(size.y * o->transform.GetLocalScale().y, 144) << path;
        }
    });
}

TEST_F(UiScene, PressableWidgetsOfAPanelKeepTheirDistance) {
    // At least 24 px between any two pressable widgets of one panel, except the pairs that share
    // one place and are never shown together.
    const std::set<std::pair<std::string, std::string>> shared = {
        {"UI_Canvas/PlayInterfacePanel/tipsBtn", "UI_Canvas/PlayInterfacePanel/resetBtn"},
        {"UI_Canvas/SucceedPanel/nextLevelBtn", "UI_Canvas/SucceedPanel/lotteryBtn"},
    };
    engine::Scene scene;
    scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
    for (auto& r : roots)
        if (r.get() == canvas) scene.AddRoot(std::move(r));
    JsonValue all = engine::UiMap::Describe(scene);
    // Cuts the path at the first slash after "UI_Canvas/", so
    // "UI_Canvas/SettingPanel/content/sound" gives "UI_Canvas/SettingPanel". With no further slash
    // find returns npos and the whole path is kept.
    auto panelOf = [](const std::string& p) {
        return p.substr(0, p.find('/', std::string("UI_Canvas/").size()));
    };
    int pairs = 0;
    // Starting j at i + 1 takes each pair once and never compares a widget with itself.
    for (size_t i = 0; i < all.Size(); ++i)
        for (size_t j = i + 1; j < all.Size(); ++j) {
            const std::string a = all[i]["path"].AsString(), b = all[j]["path"].AsString();
            if (panelOf(a) != panelOf(b) || shared.count({a, b})) continue;
            // Display-only toggles (stars, keys, steps) are not pressed.
            if (!all[i]["interactable"].AsBool() || !all[j]["interactable"].AsBool()) continue;
            const JsonValue &ra = all[i]["rect"], &rb = all[j]["rect"];
            // A rect is x, y, width, height. One of the two differences is the space between the
            // widgets, depending on which lies first, and max picks it: x 100 with width 144
            // against x 268 gives 268 - 244 = 24. A negative result means they overlap on this
            // axis.
            const double gapX = std::max(rb[0].AsNumber() - (ra[0].AsNumber() + ra[2].AsNumber()),
                                         ra[0].AsNumber() - (rb[0].AsNumber() + rb[2].AsNumber()));
            const double gapY = std::max(rb[1].AsNumber() - (ra[1].AsNumber() + ra[3].AsNumber()),
                                         ra[1].AsNumber() - (rb[1].AsNumber() + rb[3].AsNumber()));
            // Distance on one axis is enough: two buttons side by side have a negative gapY but
            // pass on gapX. The half pixel allows for rounding in the laid-out rectangles.
            EXPECT_GE(std::max(gapX, gapY), 24 - 0.5) << a << " and " << b;
            ++pairs;
        }
    // Guards against a test that passes because it compared nothing. 30 level buttons make 30 * 29
    // / 2 = 435 pairs, so losing the grid from the description would show here.
    EXPECT_GT(pairs, 400);  // the level grid alone has 435
}

TEST_F(UiScene, EveryPictureItNamesAndTheSwapPicturesExist) {
    // Collects 6 * 3 skin pictures and 5 backgrounds, 23 paths in all. They are checked by name
    // because a picture that is swapped in later need not be on any Image of the loaded scene.
    std::vector<std::string> paths;
    for (int n = 1; n <= 6; ++n)
        for (int k = 1; k <= 3; ++k)
            paths.push_back("Sprites/SkinPanel/" + std::to_string(n) + "_" + std::to_string(k));
    for (int n = 1; n <= 5; ++n) paths.push_back("Sprites/PlayInterfacePanel/bg" + std::to_string(n));
    for (const std::string& p : paths) EXPECT_NE(resources.Resolve(p, {".png"}), "") << p;
    // Pictures named by the templates: resolve through an Image that loads them when woken.
    engine::Scene scene;
    scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
    std::vector<std::unique_ptr<GameObject>> trees;
    for (auto& r : roots)
        if (r.get() == canvas) trees.push_back(std::move(r));
    // AddRoot takes ownership and returns the object now in the scene, which is the one to walk.
    GameObject* live = scene.AddRoot(std::move(trees.front()));
    Walk(live, "UI_Canvas", [](const GameObject* o, const std::string& path) {
        // Inactive branches are passed over: their images haven't been woken, so a missing sprite
        // there would say nothing about the file. The alpha check below also lets fully
        // transparent images go without a picture, since they draw nothing.
        if (auto* img = o->GetComponent<engine::Image>(); img && o->GetActiveInHierarchy())
            if (img->GetColor().a > 0) {
                EXPECT_NE(img->GetSprite(), nullptr) << path;
            }
    });
}

}  // namespace
