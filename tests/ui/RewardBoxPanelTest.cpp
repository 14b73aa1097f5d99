// The reward box of a full star bar: taken or declined, the bar empties and offers another skin;
// a press while the panel leaves hands out nothing more.
#include "UiGameFixture.h"

namespace {
const std::string kBox = "UI_Canvas/RewardBoxPanel/";
}

struct BoxCase {
    const char* name;
    bool take;
};

class RewardBoxPanelTest : public UiGameFixture, public ::testing::WithParamInterface<BoxCase> {
protected:
    // Three stars on 12 fill the bar; the box is in at kIn and offers no way out before kThanks.
    static constexpr int64_t kWin = kEntranceFrame + 100, kEnding = kWin + kAnnounce + 90;
    static constexpr int64_t kIn = kEnding + 31, kThanks = kIn + 180;
};

TEST_P(RewardBoxPanelTest, EitherButtonEmptiesTheBarAndOffersAnotherSkinOnce) {
    const bool take = GetParam().take;
    const int64_t press = take ? kIn + 5 : kThanks + 5;
    const std::string button = kBox + (take ? "getRewardBtn" : "noThanksBtn");
    Tap(kEntranceFrame + 40, "UI_Canvas/EntrancePanel/startBtn");
    WinAt(kWin);
    Tap(press, button);
    Tap(press + 10, button);  // while the panel pops out
    Boot([](engine::PrefsStore& s) {
        s.SetInt("StarRewardProgress", 12);
        s.SetInt("StarRewardSkinIndex", 4);
    });
    RunTo(kIn);
    EXPECT_TRUE(Shown("UI_Canvas/RewardBoxPanel"));
    EXPECT_FALSE(Shown(kBox + "noThanksBtn"));
    EXPECT_FALSE(Shown("UI_Canvas/SucceedPanel/nextLevelBtn"));
    EXPECT_TRUE(Pressable(kBox + "getRewardBtn")) << "taking it needs no wait";
    if (!take) {
        RunTo(kThanks - 1);
        EXPECT_FALSE(Shown(kBox + "noThanksBtn"));
        RunTo(kThanks);
        EXPECT_TRUE(Shown(kBox + "noThanksBtn")) << "3 s after the pop-in";
    }
    RunTo(press + 1);
    EXPECT_EQ(store->GetInt("StarRewardProgress"), 0);
    EXPECT_NE(store->GetInt("StarRewardSkinIndex"), 0);
    RunTo(press + 70);
    EXPECT_EQ(EventCount("SET_STARSKIN_INDEX"), 2u) << "one new offer, at start-up and at the first press";
    EXPECT_EQ(EventCount("SET_STARSKIN_PROGRESS", "[0]"), 1u);
    EXPECT_EQ(EventCount("SET_SKIN_STATE", "[4, 2]"), take ? 1u : 0u);
    if (take)
        EXPECT_EQ(store->GetString("SkinsList"), "1,0,0,2,0,0");
    else
        EXPECT_FALSE(store->HasKey("SkinsList")) << "the declined skin stays locked";
    EXPECT_FALSE(Shown("UI_Canvas/RewardBoxPanel"));
    EXPECT_FALSE(Shown(kBox + "reward"));
    EXPECT_TRUE(Pressable("UI_Canvas/SucceedPanel/nextLevelBtn"));
    EXPECT_EQ(TextOf("UI_Canvas/SucceedPanel/skinBg/Text"), "0%");
    const int offered = store->GetInt("StarRewardSkinIndex");
    EXPECT_TRUE(offered >= 2 && offered <= 6 && (!take || offered != 4)) << offered;
}

INSTANTIATE_TEST_SUITE_P(Buttons, RewardBoxPanelTest,
                         ::testing::Values(BoxCase{"take", true}, BoxCase{"decline", false}),
                         [](const auto& info) { return std::string(info.param.name); });
