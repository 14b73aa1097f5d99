// Level select: only unlocked levels can be pressed, and a press plays that level.
#include "UiGameFixture.h"
#include "core/GameRoot.h"
#include "engine/ui/Button.h"
#include "level/LevelManager.h"

namespace {
// Opens the level select from a prepared store, presses a locked level and then an unlocked one,
// and checks that only the second has an effect. The locked press comes first, while the panel is
// still up to receive it. The unlocked one must build its level at once and start play when the
// panel has gone.
const std::string kLevels = "UI_Canvas/LevelPanel/Scroll View/Viewport/Content/";
}

class LevelSelectPanelTest : public UiGameFixture {};

TEST_F(LevelSelectPanelTest, OnlyUnlockedLevelsPlayAndThePressedOneIsPlayed) {
    const int64_t open = kEntranceFrame + 40, locked = open + 40, press = open + 50;
    Tap(open, "UI_Canvas/EntrancePanel/eLevelBtn");
    Tap(locked, kLevels + "LevelBtn7");
    Tap(press, kLevels + "LevelBtn5");
    Boot([](engine::PrefsStore& s) {
        s.SetInt("NowLevel", 2);
        s.SetInt("UnlockedLevel", 6);
        // The stars add up to 3 + 2 + 1 + 1 = 7, the total both panels must show.
        s.SetString("StarsList", "3,2,1,1,0,0");
    });
    RunTo(locked + 1);
    for (int n = 1; n <= 30; ++n) {
        const std::string b = kLevels + "LevelBtn" + std::to_string(n);
        EXPECT_EQ(Btn(b)->IsInteractable(), n <= 6) << n;
        EXPECT_EQ(Obj(b + "/locking")->GetActiveSelf(), n > 6) << n;
    }
    EXPECT_EQ(TextOf("UI_Canvas/LevelPanel/allStar/Text"), "7");
    EXPECT_EQ(TextOf("UI_Canvas/EntrancePanel/allStar/Text"), "7");
    EXPECT_EQ(log.Count("LevelBtn6按钮被点击"), 0u) << "a locked level takes no press";

    RunTo(press + 1);
    // The log counts buttons from 0 and the object names from 1, so LevelBtn5 logs as LevelBtn4
    // and the locked LevelBtn7 would log as LevelBtn6.
    EXPECT_EQ(log.Count("LevelBtn4按钮被点击"), 1u);
    EXPECT_EQ(EventFrame("SET_LEVEL_TEXT", "[5]"), press);
    EXPECT_EQ(LevelManager::GetInstance()->GetNowLevelObj()->GetName(), "level5");
    EXPECT_EQ(store->GetInt("NowLevel"), 2) << "a pick is not saved";
    EXPECT_TRUE(Shown("UI_Canvas/PlayInterfacePanel"));
    EXPECT_FALSE(Shown("UI_Canvas/EntrancePanel"));
    RunTo(press + kPanelFrames - 1);
    EXPECT_FALSE(GameRoot::GetInstance()->GetIsPlaying());
    RunTo(press + kPanelFrames);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_FALSE(Shown("UI_Canvas/LevelPanel"));
    EXPECT_TRUE(Btn(kLevels + "LevelBtn5")->IsInteractable());
}
