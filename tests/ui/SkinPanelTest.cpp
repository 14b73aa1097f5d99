// Skin purchase behind the black flash; refused presses; picking an owned skin.
#include "UiGameFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "services/EffectManager.h"
#include "ui/UIEvent.h"

namespace {
// Opens the skin panel, presses the unlock button or a skin, and checks what the press changes in
// the pictures, the gold, the price and the saved skin list. The list holds one digit per skin,
// parted by commas: 0 is locked, 1 owned, 2 worn. Gold or list is preset through Boot, and counts
// of SET_GOLD_COUNT include the one sent at start-up.
const std::string kSkins = "UI_Canvas/SkinPanel/Scroll View/Viewport/Content/";
const std::string kUnlock = "UI_Canvas/SkinPanel/unlockBtn";
constexpr int64_t kOpen = 279, kPress = kOpen + 40;  // the panel is in at kOpen + 30
}  // namespace

class SkinPanelTest : public UiGameFixture {
protected:
    float BlackAlpha() const { return Obj("UI_Canvas/BlackImg")->GetComponent<engine::Image>()->GetAlpha(); }
    float ShowAlpha() const {
        return Obj("UI_Canvas/SkinPanel/showSkin")->GetComponent<engine::Image>()->GetAlpha();
    }
};

// With 1000 gold the first press costs 500 and lifts the price to 1500. The black picture takes 30
// frames to cover the panel and 30 to clear, and the purchase is made on the last of them, kPress
// + 59.
TEST_F(SkinPanelTest, PurchaseFlashesThenChargesAndWearsARandomLockedSkin) {
    Tap(kOpen, "UI_Canvas/EntrancePanel/eSkinBtn");
    Tap(kPress, kUnlock);
    Tap(kPress + 10, kUnlock);  // during the flash: the balance will not cover a second one
    Tap(kPress + 70, kUnlock);  // after it, with 500 left for a price of 1500
    Boot([](engine::PrefsStore& s) { s.SetInt("GoldCount", 1000); });
    RunTo(kPress + 1);
    EXPECT_TRUE(Shown("UI_Canvas/BlackImg"));
    EXPECT_LT(BlackAlpha(), 0.1f);
    EXPECT_FLOAT_EQ(ShowAlpha(), 0) << "the old picture goes at the press";
    EXPECT_EQ(EventCount("SET_GOLD_COUNT"), 1u) << "nothing is charged at the press";
    RunTo(kPress + 30);
    EXPECT_NEAR(BlackAlpha(), 1, 1e-3);
    RunTo(kPress + 59);
    EXPECT_EQ(SoundFrame("Reward"), -1);
    RunTo(kPress + 60);
    EXPECT_EQ(SoundFrame("Reward"), kPress + 59);
    EXPECT_NEAR(BlackAlpha(), 0, 1e-3);
    EXPECT_TRUE(Shown("UI_Canvas/BlackImg")) << "stays, transparent";
    EXPECT_EQ(EventFrame("SET_GOLD_COUNT", "[500]"), kPress + 59);
    EXPECT_EQ(EventFrame("SET_UNLOCK_GOLD", "[1500]"), kPress + 59);
    EXPECT_EQ(TextOf(kUnlock + "/Text"), "1500");
    EXPECT_EQ(TextOf("UI_Canvas/SkinPanel/gold/Text"), "500");
    EXPECT_EQ(store->GetInt("GoldCount"), 500);
    EXPECT_EQ(store->GetInt("UnlockGold"), 1500);
    ASSERT_NE(EffectManager::GetInstance()->GetEffectParent(), nullptr);
    EXPECT_EQ(EffectManager::GetInstance()->GetEffectParent()->GetChildCount(), 1u) << "the smoke";

    // One skin drawn among the locked ones, now worn.
    const std::string saved = store->GetString("SkinsList");
    // Six digits and five commas; the digit of skin i + 1 stands at index 2 * i.
    ASSERT_EQ(saved.size(), 11u);
    EXPECT_EQ(saved[0], '1');
    int worn = 0;
    // Starts at skin 2, as skin 1 was just shown to be owned but not worn. A '2' at index 4 gives
    // i = 2 and so worn = 3.
    for (int i = 1; i < 6; ++i)
        if (saved[static_cast<size_t>(2 * i)] == '2') worn = i + 1;
    ASSERT_NE(worn, 0) << saved;
    EXPECT_EQ(EventCount("SET_SKIN_STATE", "[" + std::to_string(worn) + ", 2]"), 1u);
    auto* t = Obj(kSkins + "skin" + std::to_string(worn))->GetComponent<engine::Toggle>();
    EXPECT_TRUE(t->GetIsOn() && t->IsInteractable());
    EXPECT_FALSE(Obj(kSkins + "skin" + std::to_string(worn) + "/locking")->GetActiveSelf());
    EXPECT_FALSE(Obj(kSkins + "skin1")->GetComponent<engine::Toggle>()->GetIsOn());
    RunTo(kPress + 90);
    EXPECT_NEAR(ShowAlpha(), 1, 1e-3);
    // Neither the press during the flash nor the one after it, short of gold, changed anything.
    EXPECT_EQ(log.Count("UnlockBtn按钮被点击"), 3u);
    EXPECT_EQ(SoundCount("Reward"), 1u);
    EXPECT_EQ(EventCount("SET_GOLD_COUNT"), 2u);
}

TEST_F(SkinPanelTest, PressWithoutEnoughGoldOrWithNothingLeftDoesNothing) {
    struct Case {
        int gold;
        const char* skins;
    };
    // 499 is one short of the first price of 500; the second case has ample gold but no 0 left to
    // draw.
    for (const Case& c : {Case{499, "2,0,0,0,0,0"}, Case{100000, "1,1,2,1,1,1"}}) {
        SCOPED_TRACE(c.skins);
        // The test body starts with SetUp already done and ends with TearDown still to come, so
        // this order keeps the calls paired while each case gets a fresh game, log and event list.
        TearDown();
        SetUp();
        Tap(kOpen, "UI_Canvas/EntrancePanel/eSkinBtn");
        Tap(kPress, kUnlock);
        Boot([&](engine::PrefsStore& s) {
            s.SetInt("GoldCount", c.gold);
            s.SetString("SkinsList", c.skins);
        });
        RunTo(kPress + 90);
        EXPECT_EQ(log.Count("UnlockBtn按钮被点击"), 1u);
        // Searching from kPress passes over the click of the button that opened the panel.
        EXPECT_EQ(SoundFrame("Btn_OnClick", kPress), kPress);
        EXPECT_FALSE(Shown("UI_Canvas/BlackImg"));
        EXPECT_FLOAT_EQ(ShowAlpha(), 1);
        EXPECT_EQ(EventCount("SET_GOLD_COUNT"), 1u);
        EXPECT_EQ(store->GetString("SkinsList"), c.skins);
        EXPECT_FALSE(Ui()->IsPurchasePending());
    }
}

// One press changes two digits: skin 1 goes from 2 to 1 and skin 3 from 1 to 2, while the locked
// skin 2 keeps its 0.
TEST_F(SkinPanelTest, PickingAnOwnedSkinWearsIt) {
    Tap(kOpen, "UI_Canvas/EntrancePanel/eSkinBtn");
    Tap(kPress, kSkins + "skin3");
    Tap(kPress + 5, kSkins + "skin2");  // locked
    Boot([](engine::PrefsStore& s) { s.SetString("SkinsList", "2,0,1,0,0,0"); });
    RunTo(kPress + 10);
    EXPECT_EQ(log.Count("取消使用1皮肤"), 1u);
    EXPECT_EQ(log.Count("选择使用3皮肤"), 1u);
    EXPECT_EQ(log.Count("使用2皮肤"), 0u);
    EXPECT_EQ(store->GetString("SkinsList"), "1,0,2,0,0,0");
    EXPECT_TRUE(Obj(kSkins + "skin3")->GetComponent<engine::Toggle>()->GetIsOn());
    EXPECT_FALSE(Obj(kSkins + "skin1")->GetComponent<engine::Toggle>()->GetIsOn());
}
