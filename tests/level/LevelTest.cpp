// Level catalogue and lifecycle: tuning, building, stars, the reward cycle, hints, the slice budget.
#include "LevelFixture.h"
#include "base/Log.h"
#include "core/GameRoot.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"
#include "progress/BgManager.h"
#include "progress/KeyManager.h"
#include "progress/StarsManager.h"

namespace {

class LevelTest : public LevelFixture {
protected:
    // Looks the manager up at each call because Start replaces it. A reference kept from before a
    // later Start would point to a destroyed object.
    static LevelManager& LM() { return *LevelManager::GetInstance(); }
    static SliceCountManager& SC() { return *SliceCountManager::GetInstance(); }
    // A win with `left` slices left, as the lead entering the end point does it.
    void WinWith(int left) {
        while (SC().GetNowSliceCount() > left) SC().SubSliceCount();
        // Cleared before the win because spending the last slice starts the delayed fail check,
        // which does nothing once play has ended. WinWith(3) on a level with 3 slices spends none.
        GameRoot::GetInstance()->SetIsPlaying(false);
        LM().SucceedLevel();
    }
};

TEST_F(LevelTest, EmptyStoreStartsAtLevelOne) {
    Start();
    EXPECT_EQ(LM().GetNowLevel(), 1);
    EXPECT_EQ(LM().GetUnlockedLevel(), 1);
    // These events come from the start-up frame, which Start has already run.
    EXPECT_EQ(Count("SET_UNLOCKED_LEVEL[1]"), 1u);
    EXPECT_EQ(Count("SET_REWARD_PROGRESS[0]"), 1u);
    // Starting at level 1 is a default that is used without being written back.
    EXPECT_FALSE(store->HasKey("NowLevel"));
}

TEST_F(LevelTest, TuningTable) {
    Start();
    struct Case {
        int level, slices;
        float delay, force;
    };
    for (Case c :
         {Case{1, 3, 0.5f, 10}, Case{4, 3, 0.5f, 12.5f}, Case{11, 3, 0, 10}, Case{12, 3, 0, 10},
          Case{16, 3, 1.0f, 10}, Case{18, 4, 0.5f, 10}, Case{21, 4, 0.5f, 10}, Case{22, 3, 0.5f, 10},
          Case{23, 3, 0.5f, 12.5f}, Case{27, 3, 0.5f, 15}, Case{29, 4, 0.5f, 10}, Case{30, 3, 0.5f, 10}}) {
        // Tuning follows the level number alone, so no level needs to be built for these checks.
        LM().SetNowLevel(c.level);
        EXPECT_EQ(LM().GetSliceCount(), c.slices) << c.level;
        EXPECT_FLOAT_EQ(LM().GetLeadInterval(), c.delay) << c.level;
        EXPECT_FLOAT_EQ(LM().GetPlankForce(), c.force) << c.level;
    }
}

TEST_F(LevelTest, StoredLevelOutsideTheGameStartsAtOne) {
    // One value just below the range, one just above it and one negative.
    for (int bad : {0, 31, -5}) {
        // Must exist before Start, because the message about the stored level is logged while the
        // scene starts.
        LogCapture cap;
        Start([&](engine::PrefsStore& s) {
            s.SetInt("NowLevel", bad);
            s.SetInt("UnlockedLevel", 99);
        });
        EXPECT_EQ(LM().GetNowLevel(), 1) << bad;
        // The unlocked level is handled differently from the current one: 99 is cut down to the
        // last level, 30, instead of falling back to 1.
        EXPECT_EQ(LM().GetUnlockedLevel(), 30);
        EXPECT_TRUE(cap.Contains("NowLevel"));
        EXPECT_EQ(store->GetInt("NowLevel"), bad) << "left as it is until the next win";
        PlayLevel(LM().GetNowLevel());
        EXPECT_NE(LM().GetNowLevelObj(), nullptr);
    }
}

TEST_F(LevelTest, CreateLevelBuildsTheLevelLeadAndPlank) {
    Start();
    PlayLevel(18);
    EXPECT_EQ(Count("SET_SLICE_COUNT[4]"), 1u);
    EXPECT_EQ(Count("SET_LEVEL_TEXT[18]"), 1u);
    engine::GameObject* level = LM().GetNowLevelObj();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), "level18");
    EXPECT_EQ(level->GetParent()->GetName(), "PlayInterfacePanel");
    engine::GameObject* lead = Lead();
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->GetName(), "lead");
    EXPECT_EQ(lead->GetParent(), level);
    // The factor 100 cancels the canvas scale of 0.01, which gives the lossy scale of 1 checked
    // below.
    EXPECT_EQ(lead->transform.GetLocalScale(), (engine::Vec3{100, 100, 100}));
    engine::Vec3 lp = level->Find("leadPoint")->transform.GetPosition();
    EXPECT_NEAR(lead->transform.GetPosition().x, lp.x, 1e-4);
    EXPECT_NEAR(lead->transform.GetPosition().y, lp.y, 1e-4);
    EXPECT_NEAR(lead->transform.GetLossyScale().x, 1, 1e-5) << "skins are authored in world units";
    engine::GameObject* planks = scene->Find("plankParent");
    ASSERT_EQ(planks->GetChildCount(), 1u);
    EXPECT_EQ(planks->GetChild(0)->GetName(), "plank");
    // The plank point is at y 300 px under the canvas, which is 3.0 in the world, although the
    // plank itself hangs under plankParent.
    EXPECT_NEAR(planks->GetChild(0)->transform.GetPosition().y, 3.0, 1e-4);

    // Reset in the same frame: the old objects go at its end, the new ones stay.
    LM().ResetLevel();
    Frames(1);
    EXPECT_EQ(planks->GetChildCount(), 1u);
    EXPECT_NE(LM().GetNowLevelObj(), nullptr);
    EXPECT_EQ(scene->Find("PlayInterfacePanel")->GetChildCount(), 1u);
}

TEST_F(LevelTest, StarsComeFromSlicesLeft) {
    struct Case {
        int left, stars;
    };
    // Stars are the slices left plus one, with 3 as the most: 0 left gives 1 star, and both 2 and
    // 3 left give 3.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 3}}) {
        Start();
        PlayLevel(1);
        WinWith(c.left);
        EXPECT_EQ(StarsManager::GetInstance()->GetStarInLevel(1), c.stars) << c.left;
        // The second entry belongs to level 2, which this win has just unlocked and which has no
        // stars yet.
        EXPECT_EQ(store->GetString("StarsList"), std::to_string(c.stars) + ",0");
        // The success event is delayed by half a second, 30 frames, so 31 take the test just past
        // it.
        Frames(31);
        // The arguments are the level, the stars and the progress in the reward cycle, which is 1
        // after the first win on an empty store.
        EXPECT_EQ(Count("SET_GAME_SUCCEED[1, " + std::to_string(c.stars) + ", 1]"), 1u) << c.left;
    }
}

TEST_F(LevelTest, WorseReplayKeepsTheStars) {
    Start();
    PlayLevel(1);
    WinWith(2);
    PlayLevel(1);
    // This win alone would be worth 1 star, against 3 from the first.
    WinWith(0);
    EXPECT_EQ(StarsManager::GetInstance()->GetStarInLevel(1), 3);
}

TEST_F(LevelTest, WinAdvancesWrapsAndUnlocks) {
    struct Case {
        int unlocked, won, nowAfter, unlockedAfter;
    };
    // In order: a win on the newest level unlocks the next, a replay of an older level moves on
    // without unlocking, level 30 wraps to 1, and level 29 opens the last one.
    for (Case c : {Case{1, 1, 2, 2}, Case{10, 3, 4, 10}, Case{30, 30, 1, 30}, Case{29, 29, 30, 30}}) {
        Start([&](engine::PrefsStore& s) {
            s.SetInt("UnlockedLevel", c.unlocked);
            std::string list = "0";
            // Builds one entry per unlocked level, so 3 unlocked levels give 0,0,0, the length
            // that the list is expected to keep after the win.
            for (int i = 1; i < c.unlocked; ++i) list += ",0";
            s.SetString("StarsList", list);
        });
        PlayLevel(c.won);
        WinWith(3);
        EXPECT_EQ(store->GetInt("NowLevel"), c.nowAfter);
        EXPECT_EQ(LM().GetUnlockedLevel(), c.unlockedAfter);
        EXPECT_EQ(StarsManager::GetInstance()->GetStarsList().size(), static_cast<size_t>(c.unlockedAfter));
    }
}

TEST_F(LevelTest, UnlockIsAnnouncedBeforeTheDelayedSucceed) {
    Start();
    PlayLevel(1);
    // Drops the start-up and build events so the counts below concern the win alone. Both lists
    // must be cleared together, since FrameOf uses the same index in each.
    events.clear();
    eventFrames.clear();
    int64_t winFrame = Frame();
    WinWith(3);
    EXPECT_EQ(Count("SET_UNLOCKED_LEVEL[2]"), 1u);
    EXPECT_EQ(Count("SET_GAME_SUCCEED"), 0u);
    Frames(40);
    ASSERT_EQ(Count("SET_GAME_SUCCEED[1, 3, 1]"), 1u);
    // 0.5 s at 60 frames a second.
    EXPECT_NEAR(static_cast<double>(FrameOf("SET_GAME_SUCCEED") - winFrame), 30.0, 1.0);
}

TEST_F(LevelTest, ThirdWinOfEachCycleGivesAKeyAndANewCycleANewBackground) {
    Start();
    std::vector<int> keys;
    std::vector<int> cycleWins;
    int bgBefore = BgManager::GetInstance()->GetNowBgIndex();
    for (int win = 1; win <= 10; ++win) {
        PlayLevel(1);
        // A cycle is five wins long. The new picture is drawn when the level is built for win 6,
        // before that win is scored, which is why the progress still reads 5 here.
        if (win == 6) {
            EXPECT_NE(BgManager::GetInstance()->GetNowBgIndex(), bgBefore)
                << "a new cycle draws a new picture";
            EXPECT_EQ(LM().GetRewardProgress(), 5);
        } else if (win > 1 && win != 6) {
            EXPECT_EQ(BgManager::GetInstance()->GetNowBgIndex(), bgBefore) << win;
        }
        // From here on the picture of the second cycle is the reference, so wins 7 to 10 must keep
        // it.
        if (win == 6) bgBefore = BgManager::GetInstance()->GetNowBgIndex();
        WinWith(3);
        Frames(31);
        keys.push_back(KeyManager::GetInstance()->GetNowKeyCount());
    }
    // The key count after each win: it rises at wins 3 and 8, the third of each cycle, and stays
    // level in between.
    EXPECT_EQ(keys, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 2, 2, 2}));
    // Progress 5 is reached at wins 5 and 10, and progress 3 at wins 3 and 8.
    EXPECT_EQ(Count("SET_GAME_SUCCEED[1, 3, 5]"), 2u);
    EXPECT_EQ(Count("SET_GAME_SUCCEED[1, 3, 3]"), 2u);
}

TEST_F(LevelTest, TipLineShowsOnResetOfTheFirstThreeLevelsOnly) {
    Start();
    // Levels 3 and 4 lie on either side of the limit.
    for (int level : {1, 3, 4, 12}) {
        PlayLevel(level);
        EXPECT_FALSE(LM().GetNowLevelObj()->Find("tipLine")->GetActiveSelf()) << "not on a first try";
        LM().ResetLevel();
        EXPECT_EQ(LM().GetNowLevelObj()->Find("tipLine")->GetActiveSelf(), level <= 3) << level;
        // Lets the replaced objects be destroyed at the end of the frame before the next level is
        // built.
        Frames(1);
    }
}

TEST_F(LevelTest, ScissorRunsAlongTheStrokeAndHides) {
    Start();
    PlayLevel(1);
    LM().ShowScissor({-1, 0}, {1, 0}, 0);
    engine::GameObject* sc = LM().GetNowLevelObj()->Find("scissor");
    EXPECT_TRUE(sc->GetActiveSelf());
    EXPECT_NEAR(sc->transform.GetUp().x, 1, 1e-4) << "its up axis points along the stroke";
    // 40 frames are about 0.67 seconds, enough for the scissor to finish. It is then hidden but
    // still rests at the end of the stroke, x 1.
    Frames(40);
    EXPECT_FALSE(sc->GetActiveSelf());
    EXPECT_NEAR(sc->transform.GetPosition().x, 1, 1e-4);
}

TEST_F(LevelTest, SpentBudgetFailsOneSecondLaterWhilePlaying) {
    Start();
    PlayLevel(1);
    events.clear();
    eventFrames.clear();
    int64_t spent = Frame();
    for (int i = 0; i < 3; ++i) SC().SubSliceCount();
    // Comparing the whole list also shows that spending the last slice does not announce a fail at
    // once.
    EXPECT_EQ(events,
              (std::vector<std::string>{"SET_SLICE_COUNT[2]", "SET_SLICE_COUNT[1]", "SET_SLICE_COUNT[0]"}));
    Frames(90);
    EXPECT_EQ(Count("SET_GAME_FAIL"), 1u);
    // One second is 60 frames; a frame either way is allowed for when the timer first counts.
    EXPECT_NEAR(static_cast<double>(FrameOf("SET_GAME_FAIL") - spent), 60.0, 1.0);
    EXPECT_FALSE(GameRoot::GetInstance()->GetIsPlaying());
}

TEST_F(LevelTest, NoFailWhenPlayEndedWithinTheSecond) {
    Start();
    PlayLevel(1);
    for (int i = 0; i < 3; ++i) SC().SubSliceCount();
    // 20 frames are a third of a second, so the fail check is still waiting when play ends.
    Frames(20);
    GameRoot::GetInstance()->SetIsPlaying(false);  // the lead won
    // Brings the total to 80 frames, past the 60 at which the check falls due.
    Frames(60);
    EXPECT_EQ(Count("SET_GAME_FAIL"), 0u);
}

TEST_F(LevelTest, ResetCancelsTheFailCheckOfThePreviousAttempt) {
    Start();
    PlayLevel(1);
    for (int i = 0; i < 3; ++i) SC().SubSliceCount();
    Frames(20);
    LM().ResetLevel();  // the reset button sets the flag again at once
    // With the flag true again, a check left over from the first attempt would find play running
    // and fail the new one. That is why the reset has to cancel it instead of relying on the flag.
    GameRoot::GetInstance()->SetIsPlaying(true);
    EXPECT_FALSE(SC().IsFailCheckPending());
    // Runs well past the moment at which the old check would have fired.
    Frames(90);
    EXPECT_EQ(Count("SET_GAME_FAIL"), 0u);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    EXPECT_EQ(SC().GetNowSliceCount(), 3);
}

}  // namespace
