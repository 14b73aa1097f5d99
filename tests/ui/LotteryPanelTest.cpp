// The lottery: chests that spin open on a key, coin bursts into the gold display, three more
// keys, and the way back to the level-complete panel.
#include <cmath>

#include "UiGameFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "progress/LotteryManager.h"
#include "ui/UIEvent.h"

namespace {
const std::string kLottery = "UI_Canvas/LotteryPanel/";
std::string Chest(int i) { return kLottery + "boxContent/box" + std::to_string(i + 1); }
constexpr int kCoins = 8;
}  // namespace

class LotteryPanelTest : public UiGameFixture {
protected:
    // Three stars won at kWin; the lottery button is pressable from kOpen, the panel in at kIn.
    static constexpr int64_t kWin = kEntranceFrame + 100, kOpen = kWin + kAnnounce + 121, kIn = kOpen + 31;
    // From a press: the chest spins for 0.5 s, then opens.
    static constexpr int64_t kSpin = 29;

    void SetUp() override {
        UiGameFixture::SetUp();
        Tap(kEntranceFrame + 40, "UI_Canvas/EntrancePanel/startBtn");
        WinAt(kWin);
        Tap(kOpen, "UI_Canvas/SucceedPanel/lotteryBtn");
    }
    // Three keys; allOwned leaves only gold in the pool.
    void BootWithKeys(bool allOwned) {
        Boot([allOwned](engine::PrefsStore& s) {
            s.SetInt("NowKeyCount", 3);
            if (allOwned) s.SetString("SkinsList", "2,1,1,1,1,1");
        });
    }
    int CoinsShown(int chest) const {
        int n = 0;
        for (int k = 0; k < kCoins; ++k)
            n += Obj(Chest(chest) + "/goldContent")->GetChild(k)->GetActiveSelf();
        return n;
    }
    // Prize of the chest from its SET_LOTTERY_RESULT, -1 if it has none.
    int Prize(int chest, int kind) const {
        const std::string head = "[" + std::to_string(chest) + ", " + std::to_string(kind) + ", ";
        for (const Event& e : events)
            if (e.code == "SET_LOTTERY_RESULT" && e.args.rfind(head, 0) == 0)
                return std::stoi(e.args.substr(head.size()));
        return -1;
    }
};

TEST_F(LotteryPanelTest, GoldChestSpinsOpensAndFliesItsCoinsHomeOneByOne) {
    const int64_t press = kIn + 5, open = press + kSpin;
    Tap(press, Chest(4));
    BootWithKeys(true);
    RunTo(press + 1);
    const int gold = Prize(4, 0);
    ASSERT_GE(gold, 100);
    EXPECT_EQ(store->GetInt("GoldCount"), gold) << "credited at the press";
    EXPECT_FALSE(Btn(Chest(4))->IsInteractable());
    EXPECT_EQ(TextOf(Chest(4) + "/result/gold/Text"), "+0");
    RunTo(open);
    EXPECT_EQ(SoundCount("Gold1"), 0u);
    RunTo(open + 1);
    EXPECT_EQ(SoundFrame("Gold1"), open);
    EXPECT_EQ(CoinsShown(4), kCoins);
    const engine::Vec3 p = Obj(Chest(4) + "/result/gold")->transform.GetPosition();
    RunTo(open + 19);
    EXPECT_EQ(SoundFrame("Gold2"), open + 18);
    for (int k = 0; k < kCoins; ++k) {
        const engine::Vec3 c = Obj(Chest(4) + "/goldContent")->GetChild(k)->transform.GetPosition();
        EXPECT_LE(std::max(std::abs(c.x - p.x), std::abs(c.y - p.y)), 1.0f + 1e-3f) << "coin " << k;
    }
    RunTo(open + 31);
    EXPECT_EQ(TextOf(Chest(4) + "/result/gold/Text"), "+" + std::to_string(gold));
    // Coin k lands 0.8 s + 0.1 s * k after the opening, and goes as it lands.
    std::vector<int64_t> gone;
    while (static_cast<int>(gone.size()) < kCoins && Now() < open + 200) {
        RunTo(Now() + 1);
        for (int k = static_cast<int>(gone.size()); k < kCoins && CoinsShown(4) <= kCoins - 1 - k; ++k)
            gone.push_back(Now() - 1);
    }
    ASSERT_EQ(gone.size(), static_cast<size_t>(kCoins));
    EXPECT_NEAR(gone[0], open + 48, 1);
    for (int k = 1; k < kCoins; ++k) EXPECT_EQ(gone[k] - gone[k - 1], 6) << "coin " << k;
    EXPECT_EQ(TextOf(kLottery + "gold/Text"), "0") << "the display counts only after the last coin";
    RunTo(gone.back() + 31);
    EXPECT_EQ(TextOf(kLottery + "gold/Text"), std::to_string(gold));
    EXPECT_FALSE(Shown(kLottery + "getMoreThreeBtn")) << "two keys left";
}

TEST_F(LotteryPanelTest, OverlappingBurstsThenTheLastKeyThenThreeMoreThenNoThanksAnyway) {
    // The second and third chests are opened while the first one's coins still fly.
    const int64_t press = kIn + 5, counted = press + 20 + kSpin + 90 + 30;
    for (int i = 0; i < 3; ++i) Tap(press + 10 * i, Chest(i));
    Tap(counted + 50, kLottery + "getMoreThreeBtn");
    Tap(counted + 240, kLottery + "noThanksBtn");
    BootWithKeys(true);
    RunTo(counted);
    EXPECT_FALSE(Shown(kLottery + "getMoreThreeBtn"));
    RunTo(counted + 2);
    EXPECT_TRUE(Shown(kLottery + "getMoreThreeBtn")) << "after the last chest's counter, not the first's";
    const int sum = Prize(0, 0) + Prize(1, 0) + Prize(2, 0);
    EXPECT_EQ(TextOf(kLottery + "gold/Text"), std::to_string(sum));
    EXPECT_EQ(store->GetInt("GoldCount"), sum);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CoinsShown(i), 0) << "every coin of chest " << i << " landed";
    EXPECT_EQ(store->GetInt("NowKeyCount"), 0);
    RunTo(counted + 51);
    EXPECT_EQ(store->GetInt("NowKeyCount"), 3);
    EXPECT_FALSE(Shown(kLottery + "getMoreThreeBtn"));
    // No-thanks comes 3 s after the three-more fade ended, though keys are held again.
    const int64_t thanks = counted + 1 + 30 + 180;
    RunTo(thanks - 1);
    EXPECT_FALSE(Shown(kLottery + "noThanksBtn"));
    RunTo(thanks + 2);
    EXPECT_TRUE(Shown(kLottery + "noThanksBtn"));
    EXPECT_EQ(TogglesOn("UI_Canvas/SucceedPanel/keyContent"), 3) << "as the win left it";
    RunTo(counted + 241);
    EXPECT_EQ(TogglesOn("UI_Canvas/SucceedPanel/keyContent"), 3) << "the keys left";
    EXPECT_TRUE(Shown("UI_Canvas/LotteryPanel"));
    RunTo(counted + 241 + 30 + 31);
    EXPECT_FALSE(Shown("UI_Canvas/LotteryPanel"));
    EXPECT_TRUE(Pressable("UI_Canvas/SucceedPanel/nextLevelBtn"));
    EXPECT_EQ(EventCount("SET_LOTTERY_RESULT"), 3u);
}

TEST_F(LotteryPanelTest, NineChestsWithThreeMoreKeysGiveTheSkinOnceAndAChestPastThePoolIsFree) {
    // Three chests per round of keys; each round's three-more button shows by 260 frames on.
    const int64_t press = kIn + 5;
    for (int round = 0; round < 3; ++round) {
        const int64_t at = press + 270 * round;
        for (int i = 0; i < 3; ++i) Tap(at + 10 * i, Chest(3 * round + i));
        if (round < 2) Tap(at + 260, kLottery + "getMoreThreeBtn");
    }
    BootWithKeys(false);
    RunTo(press + 540 + 300);
    EXPECT_EQ(EventCount("SET_LOTTERY_RESULT"), 9u);
    int skinChest = -1, skin = -1, gold = 0;
    for (int i = 0; i < 9; ++i) {
        if (Prize(i, 1) > 0) skinChest = i, skin = Prize(i, 1);
        gold += std::max(0, Prize(i, 0));
    }
    ASSERT_GE(skinChest, 0) << "the pool's one skin came out";
    EXPECT_EQ(EventCount("SET_LOTTERY_RESULT",
                         "[" + std::to_string(skinChest) + ", 1, " + std::to_string(skin) + "]"),
              1u);
    EXPECT_EQ(store->GetInt("GoldCount"), gold);
    EXPECT_EQ(TextOf(kLottery + "gold/Text"), std::to_string(gold));
    EXPECT_TRUE(Shown(Chest(skinChest) + "/result/skin"));
    EXPECT_FALSE(Shown(Chest(skinChest) + "/result/gold"));
    // The skin's chest shows its prize as it opens, with the reward sound.
    const int64_t skinPress = EventFrame(
        "SET_LOTTERY_RESULT", "[" + std::to_string(skinChest) + ", 1, " + std::to_string(skin) + "]");
    EXPECT_EQ(SoundFrame("Reward"), skinPress + kSpin);
    EXPECT_EQ(store->GetString("SkinsList").at(2 * (skin - 1)), '2') << "worn at once";
    EXPECT_EQ(store->GetInt("NowKeyCount"), 0);
    EXPECT_TRUE(Shown(kLottery + "getMoreThreeBtn"));
    // A chest pressed with keys but no prize left stays shut and keeps the key.
    At(Now(), [this] { Ui()->GetMoreThreeBtn_OnClick(); });
    At(Now() + 1, [this] { Ui()->BoxBtn_OnClick(0, Btn(Chest(0))); });
    RunTo(Now() + 3);
    EXPECT_EQ(store->GetInt("NowKeyCount"), 3);
    EXPECT_EQ(EventCount("SET_LOTTERY_RESULT"), 9u);
    EXPECT_TRUE(LotteryManager::GetInstance()->GetBoxReward().empty());
}
