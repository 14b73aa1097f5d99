// Progression managers: start-up loads, the economy's rules, damaged stored values, durability.
#include <filesystem>
#include <map>
#include <set>

#include "ProgressFixture.h"
#include "base/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "progress/SavedValues.h"

namespace {

using Strings = std::vector<std::string>;

// Seeds a store with saved values, starts the managers over it and checks the outcome through
// their getters, the stored values and the events sent. StoreWith fills an in-memory store,
// FullDiskStore refuses writes, and an SQLite file carries values over a restart. Tables of cases
// call Start again for fresh managers where a case needs its own saved values. Calling Take after
// Start drops the start-up events, so that a later comparison sees only what the tested call sent.
std::unique_ptr<engine::MemoryPrefsStore> StoreWith(
    const std::map<std::string, engine::PrefsStore::Value>& values) {
    auto s = std::make_unique<engine::MemoryPrefsStore>();
    for (const auto& [k, v] : values) {
        // A value that is not an int32 is taken to be a string; std::get would throw for a third
        // kind.
        if (std::holds_alternative<int32_t>(v)) {
            s->SetInt(k, std::get<int32_t>(v));
        } else {
            s->SetString(k, std::get<std::string>(v));
        }
    }
    return s;
}

class ProgressTest : public ProgressFixture {};

// A store whose every write fails, as on a full disk; reads answer what it held before.
class FullDiskStore final : public engine::PrefsStore {
public:
    // Takes over the filled store. Its contents stay as they were, because Write below never
    // reaches it.
    explicit FullDiskStore(std::unique_ptr<engine::MemoryPrefsStore> before) : held(std::move(before)) {}

protected:
    // Answers by the kind held under the key; a key that is absent gives an empty Stored.
    Stored Read(std::string_view key) const override {
        switch (held->GetKind(key)) {
            case Kind::Int:
                return {Kind::Int, Value(held->GetInt(key))};
            case Kind::String:
                return {Kind::String, Value(held->GetString(key))};
            default:
                return {};
        }
    }
    bool Write(std::string_view, const Value&) override { return false; }

private:
    std::unique_ptr<engine::MemoryPrefsStore> held;
};

TEST_F(ProgressTest, FailedWritesKeepTheNewValuesForTheRun) {
    // Gold starts at 100 and keys at 1. The price is not stored, so it starts at its default of
    // 500.
    Start(std::make_unique<FullDiskStore>(StoreWith({{"GoldCount", 100}, {"NowKeyCount", 1}})));
    Take();
    Gold().AddGold(500);
    Keys().AddNowKeyCount(1);
    Skins().AddUnlockGold();
    // 100 + 500 gold, 1 + 1 keys and a price of 500 + 1000: the getters answer from the managers'
    // own values, not from the store that refused them.
    EXPECT_EQ(Gold().GetGold(), 600);
    EXPECT_EQ(Keys().GetNowKeyCount(), 2);
    EXPECT_EQ(Skins().GetUnlockGold(), 1500);
    EXPECT_EQ(Take(), (Strings{"SET_GOLD_COUNT[600]", "SET_KEY_COUNT[2]", "SET_UNLOCK_GOLD[1500]"}))
        << "the interface is told as usual";
    EXPECT_EQ(store->GetInt("GoldCount"), 100) << "the store itself keeps what it had";
}

TEST_F(ProgressTest, EmptyStorePublishesDefaultsInStartUpOrderAndWritesNothing) {
    // The capture must exist before Start, since the line checked at the end is logged during
    // start-up.
    LogCapture cap;
    Start();
    Strings ev = Take();
    // Six skin states, then one event each for price, stars, bar, offered skin, gold, background,
    // keys and INIT_UI make 14.
    ASSERT_EQ(ev.size(), 14u);
    EXPECT_EQ(Strings(ev.begin(), ev.begin() + 7),
              (Strings{"SET_SKIN_STATE[1, 2]", "SET_SKIN_STATE[2, 0]", "SET_SKIN_STATE[3, 0]",
                       "SET_SKIN_STATE[4, 0]", "SET_SKIN_STATE[5, 0]", "SET_SKIN_STATE[6, 0]",
                       "SET_UNLOCK_GOLD[500]"}));
    EXPECT_EQ(ev[7], "SET_STARTS_COUNT[1, 0, 0]");
    EXPECT_EQ(ev[8], "SET_STARSKIN_PROGRESS[0]");
    // The offered skin is drawn at random from 2 to 6, as skin 1 is already owned, so the expected
    // event is built from the value found.
    int offered = Stars().GetStarRewardSkinIndex();
    EXPECT_GE(offered, 2);
    EXPECT_LE(offered, 6);
    EXPECT_EQ(ev[9], "SET_STARSKIN_INDEX[" + std::to_string(offered) + "]");
    EXPECT_EQ(Strings(ev.begin() + 10, ev.end()),
              (Strings{"SET_GOLD_COUNT[0]", "SET_BG[1]", "SET_KEY_COUNT[0]", "INIT_UI"}));
    EXPECT_EQ(static_cast<engine::MemoryPrefsStore*>(store)->Size(), 0u) << "defaults are never written back";
    EXPECT_TRUE(cap.Contains("皮肤列表 2,0,0,0,0,0"));
}

TEST_F(ProgressTest, StoredListsLoadWithRunningTotals) {
    // The star events carry the level, its stars and the total so far: 3, 2 and 0 stars give
    // totals of 3, 5 and 5.
    Start(StoreWith({{"StarsList", std::string("3,2,0")},
                     {"SkinsList", std::string("1,0,2,0,1,0")},
                     {"StarRewardProgress", 7},
                     {"StarRewardSkinIndex", 4},
                     {"UnlockGold", 1500},
                     {"GoldCount", 320},
                     {"NowBgIndex", 5},
                     {"NowKeyCount", 2}}));
    Strings ev = Take();
    Strings expect = {"SET_SKIN_STATE[1, 1]",      "SET_SKIN_STATE[2, 0]",
                      "SET_SKIN_STATE[3, 2]",      "SET_SKIN_STATE[4, 0]",
                      "SET_SKIN_STATE[5, 1]",      "SET_SKIN_STATE[6, 0]",
                      "SET_UNLOCK_GOLD[1500]",     "SET_STARTS_COUNT[1, 3, 3]",
                      "SET_STARTS_COUNT[2, 2, 5]", "SET_STARTS_COUNT[3, 0, 5]",
                      "SET_STARSKIN_PROGRESS[7]",  "SET_STARSKIN_INDEX[4]",
                      "SET_GOLD_COUNT[320]",       "SET_BG[5]",
                      "SET_KEY_COUNT[2]",          "INIT_UI"};
    EXPECT_EQ(ev, expect);
    // In the skins list 0 is locked, 1 is owned and 2 is in use; the 2 stands in third place, and
    // skins are numbered from 1.
    EXPECT_EQ(Skins().GetUsedSkinIndex(), 3);
    EXPECT_EQ(Stars().GetAllStarCount(), 5);
}

TEST_F(ProgressTest, KeysAreCappedAtThree) {
    struct Case {
        int32_t held, add, expect;
    };
    // The sum is cut at three: 2 + 3 gives 3 and 3 + 1 stays 3, while 1 + 1 stays below the cap
    // and gives 2.
    for (Case c : {Case{2, 3, 3}, Case{0, 3, 3}, Case{3, 1, 3}, Case{1, 1, 2}}) {
        Start(StoreWith({{"NowKeyCount", c.held}}));
        Take();
        Keys().AddNowKeyCount(c.add);
        EXPECT_EQ(Keys().GetNowKeyCount(), c.expect);
        EXPECT_EQ(store->GetInt("NowKeyCount"), c.expect) << "written even when unchanged";
        EXPECT_EQ(Take(), Strings{"SET_KEY_COUNT[" + std::to_string(c.expect) + "]"});
    }
    Start(StoreWith({{"NowKeyCount", 2}}));
    // Two keys are not enough for the lottery and three are. Taking one away leads back to 2.
    EXPECT_FALSE(Keys().IsEnoughLottery());
    Keys().AddNowKeyCount(1);
    EXPECT_TRUE(Keys().IsEnoughLottery());
    Keys().SubNowKeyCount();
    EXPECT_EQ(Keys().GetNowKeyCount(), 2);
}

TEST_F(ProgressTest, WinGoldRangesNeverReachTheUpperEnd) {
    Start();
    struct Case {
        int stars, lo, hi;
    };
    // Both bounds are inclusive, so one star never pays 100. Star counts outside 1 to 3 pay
    // exactly 50.
    for (Case c : {Case{1, 50, 99}, Case{2, 100, 149}, Case{3, 200, 299}, Case{0, 50, 50}, Case{4, 50, 50}}) {
        int mn = INT32_MAX, mx = INT32_MIN;
        // The widest range has 100 values. With even draws, the chance that 3000 of them miss a
        // given end is 0.99 to the power 3000, below one in a trillion, and the fixed seed makes
        // the outcome repeatable.
        for (int i = 0; i < 3000; ++i) {
            int g = Gold().AddGoldSucceed(c.stars);
            mn = std::min(mn, g);
            mx = std::max(mx, g);
        }
        EXPECT_EQ(mn, c.lo) << c.stars;
        EXPECT_EQ(mx, c.hi) << c.stars;
    }
    EXPECT_EQ(Gold().GetGold(), 0) << "the amount is only returned";
}

// Walks through two purchases: 2000 - 500 - 1500 leaves 0, and the price grows by 1000 each time,
// from 500 to 1500 to 2500.
TEST_F(ProgressTest, BuyingTwiceCostsFiveHundredThenFifteenHundred) {
    Start(StoreWith({{"GoldCount", 2000}}));
    Take();
    std::vector<int> paid;
    for (int i = 0; i < 2; ++i) {
        // Read before AddUnlockGold raises it, as the amount paid must be the old price.
        int price = Skins().GetUnlockGold();
        ASSERT_GE(Gold().GetGold(), price);
        // The purchase button's sequence.
        Gold().SubGold(price);
        Skins().AddUnlockGold();
        int drawn = Skins().RandomSkinIndex();
        // The skin in use is put down before the drawn one is put on, so two skins are never in
        // use together.
        Skins().UseOrCancelSkin(Skins().GetUsedSkinIndex(), false);
        Skins().UseOrCancelSkin(drawn, true);
        paid.push_back(price);
    }
    EXPECT_EQ(paid, (std::vector<int>{500, 1500}));
    EXPECT_EQ(Skins().GetUnlockGold(), 2500);
    EXPECT_EQ(store->GetInt("UnlockGold"), 2500);
    EXPECT_EQ(Gold().GetGold(), 0);
    int owned = 0;
    for (int k = 1; k <= 6; ++k) owned += Skins().GetSkinState(k) > 0;
    // The first skin plus two drawn ones. A draw that returned a skin already owned would leave
    // fewer than three.
    EXPECT_EQ(owned, 3);
}

TEST_F(ProgressTest, UnlockSkinSwitchesTheSkinInUse) {
    Start();
    Take();
    Skins().UnlockSkin(4);
    // Skin 1 goes from in use (2) to owned (1) as skin 4 goes from locked to in use.
    EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "1,0,0,2,0,0");
    EXPECT_EQ(store->GetString("SkinsList"), "1,0,0,2,0,0");
    // Only the newly unlocked skin is announced, although the state of skin 1 changed as well.
    EXPECT_EQ(Take(), Strings{"SET_SKIN_STATE[4, 2]"});
    EXPECT_EQ(Skins().GetUsedSkinIndex(), 4);
}

TEST_F(ProgressTest, RandomLockedSkinAndAllUnlocked) {
    Start(StoreWith({{"SkinsList", std::string("1,1,2,1,0,1")}}));
    // Skin 5 is the only locked one, so each of the 50 draws has a single possible answer.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Skins().RandomSkinIndex(), 5);
    EXPECT_FALSE(Skins().IsSkinAllUnLock());
    Start(StoreWith({{"SkinsList", std::string("1,1,2,1,1,1")}}));
    EXPECT_TRUE(Skins().IsSkinAllUnLock());
    EXPECT_EQ(Stars().GetStarRewardProgress(), 15) << "all owned: the bar starts full";
    EXPECT_EQ(Stars().GetStarRewardSkinIndex(), 3) << "all owned: the offered skin is the one in use";
}

TEST_F(ProgressTest, StarBarClampsResetsAndPins) {
    struct Case {
        const char* skins;
        int32_t before, add;
        bool reset;
        int32_t expect;
        bool reward;
    };
    // Follows the bar through its rules. 14 + 3 is cut to 15 and a reward is due; a reset gives 0
    // whatever is added; 3 + 2 gives a plain 5. With all six skins owned the bar is pinned at 15,
    // even on a reset, and no reward is due.
    const Case cases[] = {
        {"2,0,0,0,0,0", 14, 3, false, 15, true}, {"2,0,0,0,0,0", 15, 2, true, 0, false},
        {"2,0,0,0,0,0", 3, 2, false, 5, false},  {"2,1,1,1,1,1", 0, 0, false, 15, false},
        {"2,1,1,1,1,1", 15, 3, true, 15, false},
    };
    for (const Case& c : cases) {
        // A fresh start for each case, because the pinning depends on the skins list loaded with
        // the bar.
        Start(StoreWith({{"SkinsList", std::string(c.skins)}, {"StarRewardProgress", c.before}}));
        Take();
        Stars().SetStarRewardProgress(c.add, c.reset);
        EXPECT_EQ(Stars().GetStarRewardProgress(), c.expect) << c.skins << " " << c.before;
        EXPECT_EQ(store->GetInt("StarRewardProgress"), c.expect);
        EXPECT_EQ(Stars().IsRewardStarSkin(), c.reward) << c.skins << " " << c.before;
        EXPECT_EQ(Take(), Strings{"SET_STARSKIN_PROGRESS[" + std::to_string(c.expect) + "]"});
    }
}

TEST_F(ProgressTest, StarsOfALevelAreReplacedOrAppended) {
    Start(StoreWith({{"StarsList", std::string("2,0")}}));
    Take();
    // Levels count from 1, so this replaces the first entry, turning 2,0 into 3,0.
    Stars().SetStarInLevel(1, 3);
    EXPECT_EQ(store->GetString("StarsList"), "3,0");
    // Level 3 is one past the end of a list of two, so its 0 is appended rather than ignored. The
    // event still reports the total of 3.
    Stars().SetStarInLevel(3, 0);
    EXPECT_EQ(store->GetString("StarsList"), "3,0,0");
    EXPECT_EQ(Take(), (Strings{"SET_STARTS_COUNT[1, 3, 3]", "SET_STARTS_COUNT[3, 0, 3]"}));
}

TEST_F(ProgressTest, BackgroundNeverRepeats) {
    struct Case {
        int32_t current, drawn, expect;
    };
    // A draw that differs from the current picture stands. An equal one moves on to the next, and
    // 5 wraps round to 1.
    for (Case c : {Case{3, 3, 4}, Case{5, 5, 1}, Case{2, 4, 4}, Case{1, 1, 2}})
        EXPECT_EQ(BgManager::NextBgIndex(c.current, c.drawn), c.expect);
    Start();
    std::map<int, int> afterOne;
    for (int i = 0; i < 4000; ++i) {
        int before = Bg().GetNowBgIndex();
        Bg().RandomBgIndex();
        int now = Bg().GetNowBgIndex();
        ASSERT_NE(now, before);
        ASSERT_GE(now, 1);
        ASSERT_LE(now, 5);
        // The stored value is compared after each change, so a change kept only in memory fails at
        // once.
        ASSERT_EQ(store->GetInt("NowBgIndex"), now);
        // Only changes that start from picture 1 are counted, which leaves 2 to 5 as the possible
        // results.
        if (before == 1) afterOne[now]++;
    }
    int total = afterOne[2] + afterOne[3] + afterOne[4] + afterOne[5];
    // The next picture comes with probability 2/5, each other one 1/5.
    EXPECT_NEAR(afterOne[2] / double(total), 0.4, 0.06);
    EXPECT_NEAR(afterOne[4] / double(total), 0.2, 0.05);
}

TEST_F(ProgressTest, LotteryPoolShapesAndDrawsWithoutReplacement) {
    Start();
    Take();
    Lottery().InitBoxReward();
    auto pool = Lottery().GetBoxReward();
    ASSERT_EQ(pool.size(), 9u);
    // The first prize is a skin that is not yet owned and the other eight are amounts of gold.
    // Their ranges do not overlap, so a number alone tells which kind it is.
    EXPECT_GE(pool[0], 2);
    EXPECT_LE(pool[0], 6);
    for (size_t i = 1; i < 9; ++i) {
        EXPECT_GE(pool[i], 100);
        EXPECT_LE(pool[i], 300);
    }
    // The leading 1 marks the best prize as a skin and is followed by its number. With gold only,
    // as further down, it is 0 and the highest amount.
    EXPECT_EQ(Take(), Strings{"SET_BEST_REWARD[1, " + std::to_string(pool[0]) + "]"});

    Keys().AddNowKeyCount(3);
    Take();
    std::multiset<int> given;
    for (int box = 0; box < 9; ++box) {
        Lottery().Lotterying(box);
        Strings ev = Take();
        // Each box sends three events in a fixed order: the key count, then the prize taking
        // effect as skin or gold, then the result.
        ASSERT_EQ(ev.size(), 3u);
        EXPECT_EQ(ev[0].rfind("SET_KEY_COUNT[", 0), 0u);
        const std::string& result = ev[2];
        ASSERT_EQ(result.rfind("SET_LOTTERY_RESULT[" + std::to_string(box) + ", ", 0), 0u) << result;
        // Takes the number after the last comma and space, so SET_LOTTERY_RESULT[0, 250] gives
        // 250; stoi stops at the closing bracket.
        int value = std::stoi(result.substr(result.rfind(", ") + 2));
        given.insert(value);
        // Gold prizes start at 100 and skin numbers end at 6, so anything below 100 is a skin.
        if (value < 100) {
            EXPECT_EQ(ev[1], "SET_SKIN_STATE[" + std::to_string(value) + ", 2]");
            EXPECT_EQ(Skins().GetUsedSkinIndex(), value);
            EXPECT_EQ(Skins().GetSkinState(1), 1) << "the earlier skin stays owned";
        } else {
            EXPECT_EQ(ev[1].rfind("SET_GOLD_COUNT[", 0), 0u);
        }
    }
    // Compared as multisets, since the draws come in random order and two gold prizes may be
    // equal.
    EXPECT_EQ(given, std::multiset<int>(pool.begin(), pool.end())) << "nine draws give every prize once";
    EXPECT_TRUE(Lottery().GetBoxReward().empty());

    // With all skins owned there is none to win, so the pool holds only gold and its upper limit
    // rises from 300 to 500.
    Start(StoreWith({{"SkinsList", std::string("1,1,2,1,1,1")}}));
    Take();
    Lottery().InitBoxReward();
    pool = Lottery().GetBoxReward();
    for (int v : pool) {
        EXPECT_GE(v, 100);
        EXPECT_LE(v, 500);
    }
    EXPECT_EQ(Take(), Strings{"SET_BEST_REWARD[0, " +
                              std::to_string(*std::max_element(pool.begin(), pool.end())) + "]"});
}

TEST_F(ProgressTest, AChestOfAnEmptyPoolKeepsTheKey) {
    Start();
    Keys().AddNowKeyCount(3);
    Take();
    LogCapture cap;
    // InitBoxReward has not been called since Start, so the pool is empty and the draw must stop
    // before it takes a key.
    Lottery().Lotterying(0);
    EXPECT_EQ(Keys().GetNowKeyCount(), 3);
    EXPECT_TRUE(Take().empty()) << "no key event and no result";
    EXPECT_TRUE(cap.Contains("奖池已空"));
    EXPECT_EQ(store->GetKind("NowKeyCount"), engine::PrefsStore::Kind::Int);
    // The 3 written by AddNowKeyCount above has to be what the store still holds.
    EXPECT_EQ(store->GetInt("NowKeyCount"), 3);
}

TEST_F(ProgressTest, DeveloperShortcuts) {
    Start();
    Take();
    input->QueueKey("Z");
    input->QueueKey("X");
    input->QueueKey("C");
    // One frame handles all three queued keys; together they add a lottery key, change the
    // background and fill the prize pool.
    Frame();
    Strings ev = Take();
    // Looked up anywhere in the list, as the other shortcuts send events of their own in the same
    // frame.
    EXPECT_NE(std::find(ev.begin(), ev.end(), "SET_KEY_COUNT[1]"), ev.end());
    EXPECT_NE(Bg().GetNowBgIndex(), 1);
    EXPECT_EQ(Lottery().GetBoxReward().size(), 9u);
}

// Each damaged kind loads as its documented value, logs, and is not rewritten.
TEST_F(ProgressTest, DamagedValuesLoadAsSoundValues) {
    struct Case {
        const char* name;
        std::map<std::string, engine::PrefsStore::Value> stored;
        // Runs after Start has loaded the stored values. The lambdas need no capture, because the
        // manager accessors are static.
        std::function<void()> check;
    };
    // The skins list is brought back to six entries with one skin in use. Missing entries become 0
    // and extra ones are dropped. With none in use the first owned skin is put on; with nothing
    // owned it is skin 1. Of several in use the first stays and the others become owned, so
    // 2,0,2,0,2,0 loads as 2,0,1,0,1,0.
    const Case cases[] = {
        {"stars entry not a number",
         {{"StarsList", std::string("3,x,1")}},
         [] {
             // A bad entry becomes 0 and keeps its place, so the stars of later levels do not
             // shift to an earlier level.
             EXPECT_EQ(Stars().GetStarsList(), (std::vector<int32_t>{3, 0, 1}));
         }},
        {"stars empty entry",
         {{"StarsList", std::string("2,,1")}},
         [] {
             EXPECT_EQ(Stars().GetStarsList(), (std::vector<int32_t>{2, 0, 1}));
         }},
        {"stars above three",
         {{"StarsList", std::string("7,-2")}},
         [] {
             // Stars are clamped to 0 to 3, so 7 loads as 3 and -2 as 0.
             EXPECT_EQ(Stars().GetStarsList(), (std::vector<int32_t>{3, 0}));
         }},
        {"skins too short",
         {{"SkinsList", std::string("1,2")}},
         [] { EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "1,2,0,0,0,0"); }},
        {"skins too long",
         {{"SkinsList", std::string("1,1,2,0,0,0,1,1")}},
         [] { EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "1,1,2,0,0,0"); }},
        {"skins none in use",
         {{"SkinsList", std::string("0,1,1,0,0,0")}},
         [] { EXPECT_EQ(Skins().GetUsedSkinIndex(), 2); }},
        {"skins nothing owned",
         {{"SkinsList", std::string("0,0,0,0,0,0")}},
         [] { EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "2,0,0,0,0,0"); }},
        {"skins several in use",
         {{"SkinsList", std::string("2,0,2,0,2,0")}},
         [] { EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "2,0,1,0,1,0"); }},
        {"skins state out of range",
         {{"SkinsList", std::string("2,9,0,0,0,0")}},
         [] { EXPECT_EQ(Skins().GetSkinState(2), 0); }},
        {"skins wrong kind", {{"SkinsList", 5}}, [] { EXPECT_EQ(Skins().GetUsedSkinIndex(), 1); }},
        {"keys above three", {{"NowKeyCount", 7}}, [] { EXPECT_EQ(Keys().GetNowKeyCount(), 3); }},
        {"keys negative", {{"NowKeyCount", -2}}, [] { EXPECT_EQ(Keys().GetNowKeyCount(), 0); }},
        {"background outside", {{"NowBgIndex", 9}}, [] { EXPECT_EQ(Bg().GetNowBgIndex(), 1); }},
        {"background zero", {{"NowBgIndex", 0}}, [] { EXPECT_EQ(Bg().GetNowBgIndex(), 1); }},
        {"offered skin outside",
         {{"StarRewardSkinIndex", 8}},
         [] {
             // An offered skin out of range is replaced by one from 2 to 6, so the test can only
             // check the range.
             EXPECT_GE(Stars().GetStarRewardSkinIndex(), 2);
             EXPECT_LE(Stars().GetStarRewardSkinIndex(), 6);
         }},
        {"bar above fifteen",
         {{"StarRewardProgress", 40}},
         [] { EXPECT_EQ(Stars().GetStarRewardProgress(), 15); }},
        {"gold wrong kind", {{"GoldCount", std::string("lots")}}, [] { EXPECT_EQ(Gold().GetGold(), 0); }},
        {"stars shorter than the unlocked level",
         {{"StarsList", std::string("3,1")}, {"UnlockedLevel", 4}},
         [] {
             // The list is filled up with zeros to the unlocked level: 3,1 with level 4 unlocked
             // becomes four entries, and the total stays 4.
             EXPECT_EQ(Stars().GetStarsList(), (std::vector<int32_t>{3, 1, 0, 0}));
             EXPECT_EQ(Stars().GetAllStarCount(), 4);
         }},
        {"price below the first", {{"UnlockGold", -1500}}, [] { EXPECT_EQ(Skins().GetUnlockGold(), 500); }},
        {"price beyond any balance",
         {{"UnlockGold", INT32_MAX}},
         [] {
             // The price is held to the same ceiling as the gold balance, so raising it from there
             // must neither pass the ceiling nor overflow.
             EXPECT_EQ(Skins().GetUnlockGold(), GoldManager::kMaxGold);
             Skins().AddUnlockGold();
             EXPECT_EQ(Skins().GetUnlockGold(), GoldManager::kMaxGold) << "saturates";
         }},
        {"gold negative", {{"GoldCount", -100}}, [] { EXPECT_EQ(Gold().GetGold(), 0); }},
        {"gold beyond the highest balance",
         {{"GoldCount", INT32_MAX}},
         [] {
             EXPECT_EQ(Gold().GetGold(), GoldManager::kMaxGold);
             // Adding INT32_MAX to a full balance would overflow plain 32-bit arithmetic; the
             // balance has to stay at its ceiling.
             Gold().AddGold(INT32_MAX);
             EXPECT_EQ(Gold().GetGold(), GoldManager::kMaxGold) << "saturates";
             // INT32_MIN has no positive counterpart in 32 bits, so subtracting it must not wrap
             // round to a negative or small balance.
             Gold().SubGold(INT32_MIN);
             EXPECT_EQ(Gold().GetGold(), GoldManager::kMaxGold);
         }},
        {"stars longer than the levels",
         {{"StarsList",
           [] {
               std::string l = "1";
               // Makes a list of 1,000,001 entries, of which loading keeps 30.
               for (int i = 0; i < 1000000; ++i) l += ",2";
               return l;
           }()}},
         [] { EXPECT_EQ(Stars().GetStarsList().size(), 30u); }},
        {"skins list of 4 MB",
         {{"SkinsList", std::string(4 << 20, 'x')}},
         [] { EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "2,0,0,0,0,0"); }},
        {"stars wrong kind",
         {{"StarsList", 3}},
         [] { EXPECT_EQ(Stars().GetStarsList(), (std::vector<int32_t>{0})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the line count below covers one damaged store and not
        // the earlier ones.
        LogCapture cap;
        // Quiet covers only Start. The capture must still receive the lines, because the checks
        // below depend on them.
        Log::SetQuiet(true);
        Start(StoreWith(c.stored));
        Log::SetQuiet(false);
        c.check();
        EXPECT_TRUE(cap.Contains("存档值损坏")) << "a damaged value is logged";
        EXPECT_LE(cap.Count("存档值损坏"), 3u) << "a few lines, however large the value";
        // Matters above all for the 4 MB skins list, which must not reach the log in full.
        for (const auto& line : cap.Lines()) EXPECT_LT(line.text.size(), 600u) << "values are clipped";
        for (const auto& [k, v] : c.stored) {
            // The repair stays in memory: the store keeps the kind it was given, even where that
            // kind is the wrong one.
            EXPECT_EQ(store->GetKind(k), std::holds_alternative<int32_t>(v)
                                             ? engine::PrefsStore::Kind::Int
                                             : engine::PrefsStore::Kind::String);
            // The content is compared for strings only, since some of the checks above change gold
            // or the price and may store a new number.
            if (std::holds_alternative<std::string>(v) &&
                store->GetKind(k) == engine::PrefsStore::Kind::String) {
                EXPECT_EQ(store->GetString(k), std::get<std::string>(v)) << "not rewritten until it changes";
            }
        }
    }
}

// Changes each kind of saved value, starts new managers over the same file and expects the same
// state back.
TEST_F(ProgressTest, ValuesSurviveARestartOverTheSameFile) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("pf_progress_" + std::to_string(::getpid()) + ".sqlite");
    fs::remove(file);
    Start(std::make_unique<engine::SqlitePrefsStore>(file));
    Gold().AddGold(750);
    Keys().AddNowKeyCount(2);
    Skins().UnlockSkin(5);
    Skins().AddUnlockGold();
    Stars().SetStarInLevel(1, 3);
    Stars().SetStarInLevel(2, 0);
    Stars().SetStarRewardProgress(3, false);
    Stars().SetStarRewardSkinIndex();
    // The offered skin and the background are random, so the values found now are remembered for
    // comparison after the restart.
    int offered = Stars().GetStarRewardSkinIndex();
    Bg().RandomBgIndex();
    int bg = Bg().GetNowBgIndex();

    // The second store is constructed before Start drops the first scene, so the values have to be
    // in the file already and not written on closing. The other seed keeps a repeated random draw
    // from passing as a loaded value.
    Start(std::make_unique<engine::SqlitePrefsStore>(file), 99);
    EXPECT_EQ(Gold().GetGold(), 750);
    EXPECT_EQ(Keys().GetNowKeyCount(), 2);
    // Unlocking skin 5 put it in use and left skin 1 owned, and the list has to come back in that
    // state.
    EXPECT_EQ(SkinsManager::ArrToStr(Skins().GetSkinsList()), "1,0,0,0,2,0");
    EXPECT_EQ(Skins().GetUnlockGold(), 1500);
    EXPECT_EQ(Stars().GetStarsList(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(Stars().GetStarRewardProgress(), 3);
    EXPECT_EQ(Stars().GetStarRewardSkinIndex(), offered);
    EXPECT_EQ(Bg().GetNowBgIndex(), bg);
    // The scene owns the open store, so it goes before the file is removed.
    scene.reset();
    fs::remove(file);
    // SQLite keeps these two files beside the database in write-ahead mode. Removing one that does
    // not exist is no error.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

TEST(SavedValuesTest, ListEncoding) {
    EXPECT_EQ(SavedValues::JoinList({3, 2, 1, 0}), "3,2,1,0");
    EXPECT_EQ(SavedValues::JoinList({}), "");
    int32_t v = 0;
    struct Case {
        const char* text;
        bool ok;
    };
    // The whole text must be a decimal int32. A leading space, a fraction, a hex prefix, a lone
    // minus sign and 99999999999, which is above 2147483647, are all refused.
    for (Case c : {Case{"12", true}, Case{"-3", true}, Case{"", false}, Case{" 1", false}, Case{"1.5", false},
                   Case{"99999999999", false}, Case{"-", false}, Case{"0x1", false}})
        EXPECT_EQ(SavedValues::ParseDecimal(c.text, v), c.ok) << c.text;
}

}  // namespace
