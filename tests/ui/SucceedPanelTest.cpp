// After a win: the level-complete panel over the HUD with its stamps, key flight and one ending,
// unless the player went home before the win was announced.
#include "UiGameFixture.h"
#include "engine/scene/GameObject.h"
#include "level/LevelManager.h"

namespace {
// Wins levels through hooks rather than play, and checks the level-complete panel on the frames
// around each step. Times are built up from the win: the announcement, the panel's settling, the
// stamps, and at the last stamp the ending. The ending is the next-level button or, with three
// keys, the lottery button; either fades in over 30 frames and refuses presses until then. The
// store is preset where a test needs keys or a part-filled bar.
const std::string kPanel = "UI_Canvas/SucceedPanel/";
}

class SucceedPanelTest : public UiGameFixture {
protected:
    static constexpr int64_t kStart = kEntranceFrame + 40, kWin = kStart + 60;
    // The panel pops in from the announcement and the stamps start as it settles, 0.5 s apart
    // (the first in the sequence's first frame).
    static constexpr int64_t kSettled = kWin + kAnnounce + 30, kCountDelay = 24;
    // Stamp(0) is kSettled + 1, Stamp(1) is kSettled + 30 and Stamp(2) is kSettled + 60. These
    // frames belong to a win at kWin, not to the later wins of WinsThroughNextLevel.
    static constexpr int64_t Stamp(int i) { return kSettled + (i == 0 ? 1 : 30 * i); }
    void SetUp() override {
        UiGameFixture::SetUp();
        Tap(kStart, "UI_Canvas/EntrancePanel/startBtn");
    }
    // Wins at `win`, then at 60 frames after each next-level press, `count` wins in all.
    int64_t WinsThroughNextLevel(int count) {
        // With count 3 the wins fall at kWin, kWin + 230 and kWin + 460, and the presses at kWin +
        // 170 and kWin + 400.
        int64_t win = kWin;
        for (int i = 0; i < count; ++i) {
            WinAt(win);
            // No press follows the last win, so its panel stays up for the test to look at.
            if (i + 1 == count) break;
            Tap(win + 170, kPanel + "nextLevelBtn");
            win += 230;
        }
        return win;
    }
};

struct StarCase {
    int slicesLeft, stars;
};

class SucceedStarsTest : public SucceedPanelTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(SucceedStarsTest, StampsCountTheTotalUpThenTheNextLevelFadesIn) {
    const auto [slicesLeft, stars] = GetParam();
    // The ending is bound to the last stamp, so it moves with the stars: Stamp(0) for one,
    // Stamp(2) for three.
    const int64_t ending = Stamp(stars - 1);
    WinAt(kWin, slicesLeft);
    Tap(ending + 10, kPanel + "nextLevelBtn");  // during the fade: refused
    Tap(ending + 31, kPanel + "nextLevelBtn");
    Boot();
    RunTo(Stamp(0));
    EXPECT_EQ(TextOf(kPanel + "allStar/Text"), "0") << "the total less this win's stars";
    EXPECT_EQ(TogglesOn(kPanel + "starContent"), 0);
    for (int i = 0; i < stars; ++i) {
        // The toggle goes on at the stamp but the number follows 24 frames later: for i = 1 it
        // still reads 1 after RunTo(Stamp(1) + 24) and reads 2 one frame on.
        const int64_t count = Stamp(i) + kCountDelay;
        RunTo(count);
        EXPECT_EQ(TextOf(kPanel + "allStar/Text"), std::to_string(i)) << "star " << i;
        EXPECT_EQ(TogglesOn(kPanel + "starContent"), i + 1) << "switched on at its stamp";
        RunTo(count + 1);
        EXPECT_EQ(TextOf(kPanel + "allStar/Text"), std::to_string(i + 1)) << "star " << i;
        // Looking from count - 1 skips the sounds of earlier stars.
        EXPECT_EQ(SoundFrame("Star", count - 1), count) << "star " << i;
    }
    EXPECT_EQ(SoundCount("Star"), static_cast<size_t>(stars));
    // The ending comes with the last stamp, not after its count-up.
    EXPECT_EQ(EventFrame("SET_STARSKIN_PROGRESS", "[" + std::to_string(stars) + "]"), ending);
    EXPECT_TRUE(Shown(kPanel + "nextLevelBtn"));
    RunTo(ending + 30);
    EXPECT_FALSE(Pressable(kPanel + "nextLevelBtn"));
    RunTo(ending + 31);
    EXPECT_TRUE(Pressable(kPanel + "nextLevelBtn"));
    EXPECT_FALSE(Shown(kPanel + "lotteryBtn"));
    EXPECT_FALSE(Shown("UI_Canvas/RewardBoxPanel"));
    RunTo(ending + 32);
    EXPECT_EQ(EventCount("SET_LEVEL_TEXT", "[2]"), 1u) << "only the press after the fade starts level 2";
    // The map is compared whole, so an extra key fails the test just as a missing one does.
    // StarsList ends in 0 for level 2, which has just been unlocked.
    const std::map<std::string, std::string> saved = {{"NowLevel", "2"},
                                                      {"StarRewardProgress", std::to_string(stars)},
                                                      {"StarsList", std::to_string(stars) + ",0"},
                                                      {"UnlockedLevel", "2"}};
    EXPECT_EQ(Stored(), saved);
}

INSTANTIATE_TEST_SUITE_P(Stars, SucceedStarsTest, ::testing::Values(StarCase{0, 1}, StarCase{3, 3}),
                         [](const auto& info) { return std::to_string(info.param.stars) + "stars"; });

TEST_F(SucceedPanelTest, ThirdWinOfTheCycleFliesTheNewKeyIntoItsSlot) {
    const int64_t win = WinsThroughNextLevel(3);
    const int64_t settled = win + kAnnounce + 31;
    Boot([](engine::PrefsStore& s) { s.SetInt("NowKeyCount", 1); });
    RunTo(win + kAnnounce + 1);
    EXPECT_EQ(store->GetInt("NowKeyCount"), 2);
    EXPECT_EQ(TogglesOn(kPanel + "keyContent"), 1) << "one key less than held";
    RunTo(settled);
    EXPECT_EQ(TogglesOn(kPanel + "rewardProgessContent"), 3);
    EXPECT_TRUE(Shown(kPanel + "keyIcon"));
    // Child 1 is the second slot, the one the new key fills when one was held before.
    const engine::Vec3 slot = Obj(kPanel + "keyContent")->GetChild(1)->transform.GetPosition();
    RunTo(settled + 29);
    EXPECT_EQ(TogglesOn(kPanel + "keyContent"), 1);
    RunTo(settled + 30);
    EXPECT_EQ(TogglesOn(kPanel + "keyContent"), 2) << "the flight ends in slot 2 after 0.5 s";
    EXPECT_FALSE(Shown(kPanel + "keyIcon"));
    // Back at the third step for the next flight, not left on the slot.
    const engine::Vec3 rest = Obj(kPanel + "keyIcon")->transform.GetPosition();
    EXPECT_GT(std::abs(rest.x - slot.x) + std::abs(rest.y - slot.y), 0.1f);
}

TEST_F(SucceedPanelTest, ThreeKeysOfferTheLotteryEvenWithAFullBarAndNoRewardBox) {
    const int64_t ending = Stamp(2);
    WinAt(kWin);
    Tap(ending + 10, kPanel + "lotteryBtn");  // during the fade: refused
    Tap(ending + 31, kPanel + "lotteryBtn");
    Boot([](engine::PrefsStore& s) {
        s.SetInt("NowKeyCount", 3);
        s.SetInt("StarRewardProgress", 14);
    });
    RunTo(ending + 1);
    EXPECT_EQ(EventFrame("SET_BEST_REWARD"), ending);
    // 14 and the win's 3 stars would make 17, but the bar stops at 15.
    EXPECT_EQ(store->GetInt("StarRewardProgress"), 15);
    EXPECT_TRUE(Shown(kPanel + "lotteryBtn"));
    EXPECT_FALSE(Shown(kPanel + "nextLevelBtn"));
    RunTo(ending + 30);
    EXPECT_FALSE(Pressable(kPanel + "lotteryBtn"));
    EXPECT_FALSE(Shown("UI_Canvas/LotteryPanel"));
    RunTo(ending + 32);
    EXPECT_TRUE(Shown("UI_Canvas/LotteryPanel"));
    EXPECT_EQ(log.Count("LotteryBtn按钮被点击"), 1u);
    // Waits well past the ending so that a box opening late would be seen.
    RunTo(ending + 200);
    EXPECT_FALSE(Shown("UI_Canvas/RewardBoxPanel"));
    EXPECT_EQ(EventCount("SET_BEST_REWARD"), 1u);
}

TEST_F(SucceedPanelTest, HomeBeforeTheAnnouncementOpensNothingButTheStarsStillFillTheBar) {
    WinAt(kWin);
    Tap(kWin + 10, "UI_Canvas/PlayInterfacePanel/homeBtn");
    Boot([](engine::PrefsStore& s) { s.SetInt("NowKeyCount", 3); });
    RunTo(kWin + 120);
    // The win is announced all the same, so the panel stays shut although the event came.
    EXPECT_EQ(EventFrame("SET_GAME_SUCCEED"), kWin + kAnnounce);
    EXPECT_FALSE(Shown("UI_Canvas/SucceedPanel"));
    EXPECT_EQ(SoundCount("Succeed"), 0u);
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    EXPECT_FALSE(Shown("UI_Canvas/PlayInterfacePanel"));
    EXPECT_EQ(LevelManager::GetInstance()->GetNowLevel(), 2) << "the win itself still counts";
    EXPECT_EQ(store->GetInt("StarRewardProgress"), 3);
    EXPECT_EQ(EventCount("SET_BEST_REWARD"), 0u) << "the lottery waits for the next win";
}
