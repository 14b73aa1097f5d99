// The whole game through its menus, levels won by their stored solutions: five wins from an
// empty store, then a run through the lottery and the reward box to a newly worn skin. After each
// win the whole store is compared, so a key written too early, too late or twice shows.
#include <fstream>
#include <sstream>

#include "UiGameFixture.h"
#include "base/JsonValue.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "level/LevelManager.h"
#include "progress/StarsManager.h"
#include "ui/UIEvent.h"

namespace {
const std::string kSucc = "UI_Canvas/SucceedPanel/";
const std::string kLottery = "UI_Canvas/LotteryPanel/";
const std::string kLevels = "UI_Canvas/LevelPanel/Scroll View/Viewport/Content/LevelBtn";

std::string Threes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "3,";
    return s + "0";
}
}  // namespace

class GameLoopTest : public UiGameFixture {
protected:
    // Play opens 28 frames after the press that builds the level: the solution's frame 1 then.
    static constexpr int64_t kPlayOpens = 28;
    // From a three-star announcement to a pressable next-level button, with room to spare: a
    // win through the menus may come some frames off the solution's own (the level is built
    // while the covering panel pops out).
    static constexpr int64_t kToNext = 30 + 60 + 30 + 40, kWinSlack = 25;

    // Schedules the stored solution of level after the press at `press`; answers the frame of
    // its announcement.
    int64_t Play(int level, int64_t press) {
        std::ifstream in(std::string(PF_SOURCE_DIR) + "/assets/solutions/level" + std::to_string(level) +
                         ".json");
        std::stringstream text;
        text << in.rdbuf();
        const auto solution = ParseJson(text.str());
        EXPECT_TRUE(solution.has_value()) << "level " << level;
        if (!solution) return press;
        for (const JsonValue& e : (*solution)["events"].Items())
            Pointer(press + kPlayOpens + e["frame"].AsInt(), e["type"].AsString(), e["x"].AsFloat(),
                    e["y"].AsFloat());
        return press + kPlayOpens + (*solution)["winFrame"].AsInt() + kAnnounce;
    }
    std::string LeadSkin() const {
        engine::GameObject* lead = LevelManager::GetInstance()->GetNowLeadObj();
        auto* r = lead ? lead->Find("sprite")->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r && r->GetSprite() ? r->GetSprite()->GetName() : "";
    }
    void ExpectWon(int level, int64_t announced, int cycle) {
        const std::string args = "[" + std::to_string(level) + ", 3, " + std::to_string(cycle) + "]";
        EXPECT_NEAR(EventFrame("SET_GAME_SUCCEED", args), announced, kWinSlack) << args;
    }
};

TEST_F(GameLoopTest, FiveWinsFromAnEmptyStoreThenTheMenusShowThem) {
    std::vector<int64_t> wins;
    int64_t press = kEntranceFrame + 40;
    Tap(press, "UI_Canvas/EntrancePanel/startBtn");
    for (int level = 1; level <= 5; ++level) {
        wins.push_back(Play(level, press));
        press = wins.back() + kToNext;
        if (level < 5) Tap(press, kSucc + "nextLevelBtn");
    }
    // The fifth win fills the bar: the reward box, declined once its way out shows.
    const int64_t decline = wins.back() + kToNext + 190, home = decline + 40;
    const int64_t levels = home + 40, skins = levels + 70;
    Tap(decline, "UI_Canvas/RewardBoxPanel/noThanksBtn");
    Tap(home, kSucc + "homeBtn");
    Tap(levels, "UI_Canvas/EntrancePanel/eLevelBtn");
    Tap(levels + 35, "UI_Canvas/LevelPanel/homeBtn");
    Tap(skins, "UI_Canvas/EntrancePanel/eSkinBtn");
    Boot();
    RunTo(10);
    EXPECT_TRUE(Shown("UI_Canvas/LoadingPanel"));
    EXPECT_FALSE(Shown("UI_Canvas/EntrancePanel"));
    RunTo(kEntranceFrame + 1);
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    EXPECT_TRUE(Stored().empty()) << "start-up writes nothing";
    for (int n = 1; n <= 5; ++n) {
        const int64_t w = wins[static_cast<size_t>(n - 1)];
        RunTo(w + kToNext);
        ExpectWon(n, w, n);
        if (n == 5) RunTo(decline + 1);
        std::map<std::string, std::string> saved = {{"NowLevel", std::to_string(n + 1)},
                                                    {"StarRewardProgress", std::to_string(3 * n)},
                                                    {"StarsList", Threes(n)},
                                                    {"UnlockedLevel", std::to_string(n + 1)}};
        if (n >= 3) saved["NowKeyCount"] = "1";
        if (n == 5) {
            // Declined: the bar empties and the next offer is saved.
            saved["StarRewardProgress"] = "0";
            saved["StarRewardSkinIndex"] = std::to_string(store->GetInt("StarRewardSkinIndex"));
            EXPECT_GE(store->GetInt("StarRewardSkinIndex"), 2);
        }
        EXPECT_EQ(Stored(), saved) << "after win " << n;
        EXPECT_EQ(TogglesOn(kSucc + "keyContent"), n >= 3 ? 1 : 0) << "after win " << n;
        EXPECT_EQ(TogglesOn(kSucc + "rewardProgessContent"), n);
        if (n == 3) {
            EXPECT_EQ(log.Count("已拥有钥匙数为 1"), 1u);
        }
    }
    // Home, the entrance at full size, the level select with the five won levels.
    RunTo(home + 31);
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    EXPECT_FLOAT_EQ(ScaleOf("UI_Canvas/EntrancePanel"), 1);
    EXPECT_FALSE(Shown("UI_Canvas/SucceedPanel"));
    EXPECT_EQ(TextOf("UI_Canvas/EntrancePanel/allStar/Text"), "15");
    EXPECT_FALSE(store->HasKey("SkinsList")) << "the declined skin stays locked";
    RunTo(levels + 31);
    for (int n = 1; n <= 7; ++n) {
        const std::string b = kLevels + std::to_string(n);
        EXPECT_EQ(TogglesOn(b + "/starContent"), n <= 5 ? 3 : 0) << "level " << n;
        EXPECT_EQ(Shown(b + "/locking"), n > 6) << "level " << n;
    }
    RunTo(skins + 31);
    EXPECT_TRUE(Shown("UI_Canvas/SkinPanel"));
    EXPECT_EQ(TogglesOn("UI_Canvas/SkinPanel/Scroll View/Viewport/Content"), 1);
    EXPECT_EQ(Stored().count("NowBgIndex"), 0u) << "the cycle's background changes with the next level";
}

TEST_F(GameLoopTest, TheKeyWinOpensTheLotteryThenTheFullBarGivesTheSkinWornNext) {
    // Levels 6 to 10, where the first run stopped.
    constexpr int kFirst = 6;
    // Two wins take the bar from 8 to 14 with two keys held; the third win of the cycle earns the
    // third key and fills the bar at once: the lottery comes first, the reward box a win later.
    int64_t press = kEntranceFrame + 40;
    Tap(press, "UI_Canvas/EntrancePanel/startBtn");
    std::vector<int64_t> wins;
    for (int level = kFirst; level <= kFirst + 1; ++level) {
        wins.push_back(Play(level, press));
        press = wins.back() + kToNext;
        Tap(press, kSucc + "nextLevelBtn");
    }
    wins.push_back(Play(kFirst + 2, press));
    const int64_t lottery = wins.back() + kToNext, chests = lottery + 40;
    Tap(lottery, kSucc + "lotteryBtn");
    for (int round = 0; round < 3; ++round) {
        const int64_t at = chests + 270 * round;
        for (int i = 0; i < 3; ++i)
            Tap(at + 10 * i, kLottery + "boxContent/box" + std::to_string(3 * round + i + 1));
        if (round < 2) Tap(at + 260, kLottery + "getMoreThreeBtn");
    }
    const int64_t leave = chests + 540 + 400;
    Tap(leave, kLottery + "noThanksBtn");
    const int64_t afterLottery = leave + 70;
    Tap(afterLottery, kSucc + "nextLevelBtn");
    wins.push_back(Play(kFirst + 3, afterLottery));
    const int64_t take = wins.back() + kToNext + 5, afterBox = take + 70;
    Tap(take, "UI_Canvas/RewardBoxPanel/getRewardBtn");
    Tap(afterBox, kSucc + "nextLevelBtn");
    Boot([](engine::PrefsStore& s) {
        s.SetInt("NowLevel", kFirst);
        s.SetInt("UnlockedLevel", kFirst);
        s.SetString("StarsList", Threes(kFirst - 1));
        s.SetInt("NowKeyCount", 2);
        s.SetInt("StarRewardProgress", 8);
        s.SetInt("StarRewardSkinIndex", 3);
    });
    RunTo(wins[1] + kToNext);
    ExpectWon(kFirst + 1, wins[1], 2);
    EXPECT_EQ(store->GetInt("StarRewardProgress"), 14);
    EXPECT_EQ(store->GetInt("NowKeyCount"), 2);
    EXPECT_FALSE(Shown("UI_Canvas/RewardBoxPanel"));

    RunTo(lottery);
    ExpectWon(kFirst + 2, wins[2], 3);
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"NowKeyCount", "3"},
                                                            {"NowLevel", std::to_string(kFirst + 3)},
                                                            {"StarRewardProgress", "15"},
                                                            {"StarRewardSkinIndex", "3"},
                                                            {"StarsList", Threes(kFirst + 2)},
                                                            {"UnlockedLevel", std::to_string(kFirst + 3)}}));
    EXPECT_TRUE(Pressable(kSucc + "lotteryBtn"));
    EXPECT_FALSE(Shown("UI_Canvas/RewardBoxPanel")) << "the lottery first";

    RunTo(leave);
    EXPECT_EQ(EventCount("SET_LOTTERY_RESULT"), 9u);
    EXPECT_EQ(EventCount("SET_KEY_COUNT", "[3]"), 3u) << "the win's key and two rounds of three more";
    int gold = 0;
    for (const Event& e : events)
        if (e.code == "SET_LOTTERY_RESULT" && e.args.find(", 0, ") != std::string::npos)
            gold += std::stoi(e.args.substr(e.args.rfind(' ') + 1));
    EXPECT_EQ(store->GetInt("GoldCount"), gold);
    const std::string wornAfterLottery = store->GetString("SkinsList");
    EXPECT_NE(wornAfterLottery.find('2'), 0u) << "the pool's skin came out and is worn";
    RunTo(afterLottery);
    EXPECT_EQ(TogglesOn(kSucc + "keyContent"), 0) << "the keys left after the lottery";

    int offered = 0;
    At(take, [&offered] { offered = StarsManager::GetInstance()->GetStarRewardSkinIndex(); });
    RunTo(take - 1);
    ExpectWon(kFirst + 3, wins[3], 4);
    EXPECT_TRUE(Shown("UI_Canvas/RewardBoxPanel"));
    RunTo(afterBox + 40);
    ASSERT_GE(offered, 2);
    EXPECT_EQ(store->GetInt("StarRewardProgress"), 0);
    EXPECT_EQ(store->GetString("SkinsList").at(2 * (offered - 1)), '2');
    EXPECT_EQ(EventFrame("SET_LEVEL_TEXT", "[" + std::to_string(kFirst + 4) + "]"), afterBox);
    EXPECT_EQ(LeadSkin().rfind("Skins/skin" + std::to_string(offered) + "_", 0), 0u)
        << LeadSkin() << ": the next level's lead wears the skin taken";
}
