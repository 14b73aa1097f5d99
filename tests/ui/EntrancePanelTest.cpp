// The panels that pop in over the entrance and out again, and the start button.
#include "UiGameFixture.h"
#include "core/GameRoot.h"
#include "engine/ui/Button.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"

namespace {
// Plays button presses on the entrance screen at fixed frames and checks what shows just before
// and just after each change. One test body runs once per row of the route table, opening a panel
// and closing it again; a second test presses the start button. Presses are scheduled first, then
// the game is booted, and RunTo steps forward through the frames, so the checks must stand in
// rising frame order.
struct Route {
    const char* opener;  // entrance button
    const char* panel;
    const char* closer;  // under the panel
    const char* openLog;
    const char* closeLog;
};
// Two panels name their closer homeBtn, so the test puts the panel's path before it.
const Route kRoutes[] = {
    {"eSettingBtn", "SettingPanel", "closeBtn", "ESettingBtn按钮被点击", "CloseSetBtn按钮被点击"},
    {"eLevelBtn", "LevelPanel", "homeBtn", "ELevelBtn按钮被点击", "CloseLevelBtn按钮被点击"},
    {"eSkinBtn", "SkinPanel", "homeBtn", "ESkinBtn按钮被点击", "CloseSkinBtn按钮被点击"},
};
}  // namespace

class EntrancePanelTest : public UiGameFixture, public ::testing::WithParamInterface<Route> {};

TEST_P(EntrancePanelTest, PanelPopsInOverTheEntranceAndOutAgain) {
    const Route& r = GetParam();
    const std::string entrance = "UI_Canvas/EntrancePanel";
    const std::string panel = std::string("UI_Canvas/") + r.panel;
    // The 60 frames between must exceed kPanelFrames, or the closing press would come before the
    // checks of the finished pop-in.
    const int64_t open = kEntranceFrame + 40, close = open + 60;
    Tap(open, entrance + "/" + r.opener);
    Tap(close, panel + "/" + r.closer);
    Boot();

    // What happens in frame open can be seen only once the run has gone one frame further.
    RunTo(open + 1);
    EXPECT_EQ(log.Count(r.openLog), 1u);
    EXPECT_EQ(SoundFrame("Btn_OnClick"), open);
    EXPECT_TRUE(Shown(panel));
    EXPECT_LT(ScaleOf(panel), 0.2f) << "grows from nothing";
    // The opener is locked while the panel grows and must be pressable again afterwards, or the
    // panel could not be opened a second time.
    EXPECT_FALSE(Btn(entrance + "/" + r.opener)->IsInteractable());
    RunTo(open + kPanelFrames - 1);
    EXPECT_TRUE(Shown(entrance)) << "the entrance stays until the panel is fully in";
    RunTo(open + kPanelFrames);
    EXPECT_FALSE(Shown(entrance));
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1);
    EXPECT_TRUE(Btn(entrance + "/" + r.opener)->IsInteractable());

    RunTo(close + 1);
    EXPECT_EQ(log.Count(r.closeLog), 1u);
    EXPECT_TRUE(Shown(entrance)) << "back at once";
    EXPECT_TRUE(Shown(panel));
    RunTo(close + kPanelFrames - 1);
    EXPECT_TRUE(Shown(panel));
    RunTo(close + kPanelFrames);
    EXPECT_FALSE(Shown(panel));
    EXPECT_FLOAT_EQ(ScaleOf(panel), 0) << "a popped-out panel keeps scale zero";
    EXPECT_TRUE(Btn(panel + "/" + r.closer)->IsInteractable());
    EXPECT_TRUE(Ui()->IsOnEntrancePanel());
}

// The panel name becomes the suffix of the test name, so it must be unique among the rows and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Routes, EntrancePanelTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.panel); });

class StartButtonTest : public UiGameFixture {};

TEST_F(StartButtonTest, StartBuildsTheLevelAndOpensSlicingHalfASecondLater) {
    const int64_t press = kEntranceFrame + 40;
    Tap(press, "UI_Canvas/EntrancePanel/startBtn");
    // The stored level 3 is what the level text, its event and the name of the built level are
    // checked against below.
    Boot([](engine::PrefsStore& s) { s.SetInt("NowLevel", 3); });
    RunTo(press + 1);
    EXPECT_EQ(log.Count("StartGame按钮被点击"), 1u);
    EXPECT_EQ(EventFrame("SET_LEVEL_TEXT", "[3]"), press);
    EXPECT_EQ(EventFrame("SET_SLICE_COUNT"), press);
    EXPECT_EQ(TextOf("UI_Canvas/PlayInterfacePanel/level/Text"), "3");
    EXPECT_TRUE(Shown("UI_Canvas/PlayInterfacePanel"));
    EXPECT_TRUE(Shown("UI_Canvas/PlayInterfacePanel/tipsBtn"));
    EXPECT_FALSE(Shown("UI_Canvas/PlayInterfacePanel/resetBtn"));
    EXPECT_FALSE(Shown("UI_Canvas/PlayInterfacePanel/tipHandImg"));
    EXPECT_NE(LevelManager::GetInstance()->GetNowLevelObj(), nullptr);
    EXPECT_EQ(LevelManager::GetInstance()->GetNowLevelObj()->GetName(), "level3");
    // The pair of runs pins the change to one frame: the level exists since the press, but play
    // starts only when the entrance has gone.
    RunTo(press + kPanelFrames - 1);
    EXPECT_FALSE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    RunTo(press + kPanelFrames);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_FALSE(Shown("UI_Canvas/EntrancePanel"));
    EXPECT_TRUE(Btn("UI_Canvas/EntrancePanel/startBtn")->IsInteractable());
}
