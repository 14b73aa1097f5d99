// After a win: the level-complete panel over the HUD, unless the player went home before the
// win was announced.
#include "UiGameFixture.h"
#include "core/GameRoot.h"
#include "engine/ui/Button.h"
#include "level/LevelManager.h"

class SucceedPanelTest : public UiGameFixture {
protected:
    static constexpr int64_t kStart = kEntranceFrame + 40, kWin = kStart + 60;
    void SetUp() override {
        UiGameFixture::SetUp();
        Tap(kStart, "UI_Canvas/EntrancePanel/startBtn");
        // As the lead does on reaching the end point.
        At(kWin, [] {
            GameRoot::GetInstance()->SetIsPlaying(false);
            LevelManager::GetInstance()->SucceedLevel();
        });
    }
};

TEST_F(SucceedPanelTest, WinPopsThePanelInAndOffersTheNextLevel) {
    Boot();
    RunTo(kWin + 30);
    EXPECT_EQ(EventFrame("SET_GAME_SUCCEED"), kWin + 29);
    EXPECT_EQ(SoundFrame("Succeed"), kWin + 29);
    EXPECT_TRUE(Shown("UI_Canvas/SucceedPanel"));
    EXPECT_EQ(TextOf("UI_Canvas/SucceedPanel/level/Text"), "1");
    RunTo(kWin + 30 + kPanelFrames);
    EXPECT_FALSE(Shown("UI_Canvas/PlayInterfacePanel"));
    EXPECT_EQ(LevelManager::GetInstance()->GetNowLevelObj(), nullptr);
    // Three stars, 0.5 s apart, each counted 0.4 s after its stamp starts; then the way on.
    RunTo(kWin + 160);
    EXPECT_EQ(TextOf("UI_Canvas/SucceedPanel/allStar/Text"), "3");
    EXPECT_EQ(SoundCount("Star"), 3u);
    engine::Button* next = Btn("UI_Canvas/SucceedPanel/nextLevelBtn");
    EXPECT_TRUE(Shown("UI_Canvas/SucceedPanel/nextLevelBtn"));
    EXPECT_TRUE(next->IsInteractable());
}

TEST_F(SucceedPanelTest, HomeBeforeTheAnnouncementOpensNothingOverTheEntrance) {
    Tap(kWin + 10, "UI_Canvas/PlayInterfacePanel/homeBtn");
    Boot();
    RunTo(kWin + 120);
    EXPECT_EQ(EventFrame("SET_GAME_SUCCEED"), kWin + 29);
    EXPECT_FALSE(Shown("UI_Canvas/SucceedPanel"));
    EXPECT_EQ(SoundCount("Succeed"), 0u);
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    EXPECT_FALSE(Shown("UI_Canvas/PlayInterfacePanel"));
    EXPECT_EQ(LevelManager::GetInstance()->GetNowLevel(), 2) << "the win itself still counts";
}
