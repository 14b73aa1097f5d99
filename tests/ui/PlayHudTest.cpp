// The playing HUD: tip, failure and reset; strokes before play opens and from a HUD button that
// must not cut; a cut; home, which clears the level once the entrance is back.
#include "UiGameFixture.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/scene/GameObject.h"
#include "level/LeadControl.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"

namespace {
// Drives the booted game through scripted touches and reads back widgets, logged events, managers
// and plugin calls. Every test starts from the queued press on the start button, adds its own
// input, then calls Boot, which writes the queue out, and only after that RunTo. RunTo(f) stops
// before frame f is played, so the effect of a press at frame f is checked after RunTo(f + 1).
const std::string kHud = "UI_Canvas/PlayInterfacePanel/";
}

class PlayHudTest : public UiGameFixture {
protected:
    // kPlay lies one panel move after the press at kStart; a stroke before it finds play still
    // closed.
    static constexpr int64_t kStart = kEntranceFrame + 40, kPlay = kStart + kPanelFrames;
    void SetUp() override {
        // The base comes first because it empties the script; a press queued before it would be
        // lost.
        UiGameFixture::SetUp();
        Tap(kStart, "UI_Canvas/EntrancePanel/startBtn");
    }
    LevelManager* Levels() const { return LevelManager::GetInstance(); }
    // Also false when no level is loaded, not just when the line is hidden.
    bool TipLineShown() const {
        engine::GameObject* level = Levels()->GetNowLevelObj();
        return level && level->Find("tipLine")->GetActiveSelf();
    }
};

TEST_F(PlayHudTest, TipThenFailureHandThenReset) {
    Tap(kPlay + 10, kHud + "tipsBtn");
    // Only the event is sent, which leaves the playing flag for the test to clear further down.
    At(kPlay + 20, [] { EventUtil::DispatchEvent(Config::SetGameFail_Code); });
    Tap(kPlay + 30, kHud + "resetBtn");
    Boot();
    RunTo(kPlay + 11);
    EXPECT_EQ(log.Count("TipsBtn按钮被点击"), 1u);
    EXPECT_TRUE(TipLineShown());
    EXPECT_FALSE(Shown(kHud + "tipsBtn"));
    EXPECT_TRUE(Shown(kHud + "resetBtn"));

    RunTo(kPlay + 21);
    EXPECT_EQ(log.Count("游戏失败"), 1u);
    EXPECT_TRUE(Shown(kHud + "tipHandImg"));
    EXPECT_TRUE(Shown(kHud + "resetBtn")) << "the HUD is otherwise as it was";
    EXPECT_FALSE(Shown("UI_Canvas/EntrancePanel"));

    GameRoot::GetInstance()->SetIsPlaying(false);  // as the budget's failure leaves it
    // Only the address is compared later, since the reset replaces the level.
    const engine::GameObject* before = Levels()->GetNowLevelObj();
    RunTo(kPlay + 31);
    EXPECT_EQ(log.Count("ResetBtn按钮被点击"), 1u);
    // Held in one vector because PluginCalls returns a copy, and begin and end must belong to the
    // same one.
    const auto calls = PluginCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MissionOnFailed 1,Reset Game"), 1);
    EXPECT_FALSE(Shown(kHud + "tipHandImg"));
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_NE(Levels()->GetNowLevelObj(), before) << "rebuilt";
    EXPECT_EQ(EventCount("SET_SLICE_COUNT"), 2u);
    EXPECT_TRUE(Shown(kHud + "tipsBtn"));
    EXPECT_FALSE(Shown(kHud + "resetBtn"));
    EXPECT_TRUE(TipLineShown()) << "the first levels show the tip again after a reset";
}

TEST_F(PlayHudTest, OnlyAStrokeInOpenPlayThatStartsOffTheButtonsCuts) {
    Swipe(kStart + 5);  // play is not open yet
    // From the tip button down through the plank: released off the button, so no click either.
    PointerOn(kPlay + 10, "down", kHud + "tipsBtn");
    Pointer(kPlay + 13, "move", 540, 1000);
    Pointer(kPlay + 16, "up", 400, 1290);
    Swipe(kPlay + 30);
    Boot();
    // Stops before the stroke that counts, so three slices left speaks for both earlier strokes.
    RunTo(kPlay + 29);
    EXPECT_EQ(EventCount("SET_TIPSBTN_HIDE"), 0u);
    EXPECT_EQ(SliceCountManager::GetInstance()->GetNowSliceCount(), 3);
    EXPECT_EQ(log.Count("TipsBtn按钮被点击"), 0u);
    EXPECT_TRUE(Shown(kHud + "tipsBtn"));
    RunTo(kPlay + 40);
    // The cut falls on the release, six frames after the stroke begins at kPlay + 30.
    EXPECT_EQ(EventFrame("SET_TIPSBTN_HIDE"), kPlay + 36);
    EXPECT_EQ(SliceCountManager::GetInstance()->GetNowSliceCount(), 2);
    EXPECT_FALSE(Shown(kHud + "tipsBtn"));
    EXPECT_TRUE(Shown(kHud + "resetBtn"));
    EXPECT_FALSE(Shown(kHud + "sliceCountContent/slice3"));
    EXPECT_TRUE(Shown(kHud + "sliceCountContent/slice2"));
}

TEST_F(PlayHudTest, HomeStopsAtOnceAndClearsTheLevelWhenTheEntranceIsBack) {
    const int64_t home = kPlay + 40;
    Swipe(kPlay + 10);
    Tap(home, kHud + "homeBtn");
    Boot();
    RunTo(home);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    // Fetched while the level stands; the pointer is used only before the level is cleared at home
    // + kPanelFrames.
    LeadControl* lead = Levels()->GetNowLeadObj()->GetComponent<LeadControl>();
    EXPECT_TRUE(lead->isStartMove);
    RunTo(home + 1);
    EXPECT_EQ(log.Count("ClosePlayBtn按钮被点击"), 1u);
    EXPECT_FALSE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_FALSE(lead->isStartMove);
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    RunTo(home + kPanelFrames - 1);
    EXPECT_NE(Levels()->GetNowLevelObj(), nullptr);
    EXPECT_TRUE(Shown("UI_Canvas/PlayInterfacePanel"));
    RunTo(home + kPanelFrames);
    EXPECT_EQ(Levels()->GetNowLevelObj(), nullptr);
    EXPECT_FALSE(Shown("UI_Canvas/PlayInterfacePanel"));
    EXPECT_FLOAT_EQ(ScaleOf("UI_Canvas/EntrancePanel"), 1);
    EXPECT_EQ(Levels()->GetNowLevel(), 1);
}
