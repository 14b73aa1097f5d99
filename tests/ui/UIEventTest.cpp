// The controller's start-up: what the managers publish before INIT_UI is drawn, the loading
// screen hands over to the entrance at its fixed times, the subscriptions are guarded, and input
// waits while a panel moves.
#include "UiGameFixture.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/UIEvent.h"

namespace {
// Boots the whole game and checks what the interface controller draws at start-up, from an empty
// store and from saved progress, then how it hands over from the loading screen, subscribes to
// events and turns presses away. The start-up drawing is done within the first frame, so RunTo(1)
// is enough to read it. After that the tests count frames from kEntranceFrame, when loading gives
// way to the entrance.
const std::string kLevels = "UI_Canvas/LevelPanel/Scroll View/Viewport/Content/";
const std::string kSkins = "UI_Canvas/SkinPanel/Scroll View/Viewport/Content/";
// LoadingPanel is not in the list, as it is the one panel expected to be up after the first frame.
const char* kPanels[] = {"EntrancePanel", "SettingPanel", "LevelPanel",     "SkinPanel",
                         "SucceedPanel",  "LotteryPanel", "RewardBoxPanel", "PlayInterfacePanel"};
}  // namespace

class UIEventTest : public UiGameFixture {};

TEST_F(UIEventTest, EmptyStoreStartUpIsDrawnBeforeTheLoadingScreenHandsOver) {
    Boot();
    RunTo(1);
    // Drawn from the start-up events, before the controller had any manager.
    EXPECT_EQ(TextOf("UI_Canvas/EntrancePanel/gold/Text"), "0");
    EXPECT_EQ(TextOf("UI_Canvas/SkinPanel/gold/Text"), "0");
    EXPECT_EQ(TextOf("UI_Canvas/EntrancePanel/allStar/Text"), "0");
    EXPECT_EQ(TextOf("UI_Canvas/SkinPanel/unlockBtn/Text"), "500");
    // With an empty store level 1 is open and level 2 is not; the lock picture goes the opposite
    // way to IsInteractable.
    EXPECT_TRUE(Btn(kLevels + "LevelBtn1")->IsInteractable());
    EXPECT_FALSE(Btn(kLevels + "LevelBtn2")->IsInteractable());
    EXPECT_TRUE(Obj(kLevels + "LevelBtn2/locking")->GetActiveSelf());
    EXPECT_FALSE(Obj(kLevels + "LevelBtn1/locking")->GetActiveSelf());
    auto* skin1 = Obj(kSkins + "skin1")->GetComponent<engine::Toggle>();
    auto* skin2 = Obj(kSkins + "skin2")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(skin1->GetIsOn() && skin1->IsInteractable());
    // The || inside EXPECT_FALSE demands that both be false: a locked skin is neither worn nor
    // selectable.
    EXPECT_FALSE(skin2->GetIsOn() || skin2->IsInteractable());
    EXPECT_TRUE(Obj(kSkins + "skin2/locking")->GetActiveSelf());
    EXPECT_FLOAT_EQ(Obj("UI_Canvas/SettingPanel/content/sound/toggle")->transform.GetLocalPosition().x, -30);
    EXPECT_FALSE(Obj("UI_Canvas/SettingPanel/content/sound/close")->GetActiveSelf());
    EXPECT_EQ(SoundCount("Btn_OnClick"), 0u);

    // Only the loading screen is up.
    EXPECT_TRUE(Shown("UI_Canvas/LoadingPanel"));
    for (const char* p : kPanels) EXPECT_FALSE(Shown(std::string("UI_Canvas/") + p)) << p;
    EXPECT_EQ(EventFrame("INIT_UI"), 0);

    // Frame kEntranceFrame itself is still to be played, so the fill is just short of 1. The next
    // RunTo plays it, and both the entrance and the music start there.
    RunTo(kEntranceFrame);
    EXPECT_FALSE(Shown("UI_Canvas/EntrancePanel")) << "not before the 4 s fill ends";
    EXPECT_LT(
        Obj("UI_Canvas/LoadingPanel/loadingBg/loadingImg")->GetComponent<engine::Image>()->GetFillAmount(),
        1);
    RunTo(kEntranceFrame + 1);
    EXPECT_TRUE(Shown("UI_Canvas/EntrancePanel"));
    EXPECT_TRUE(Shown("UI_Canvas/LoadingPanel")) << "moves out for another 0.5 s";
    EXPECT_EQ(SoundFrame("BGM"), kEntranceFrame);
    // The loading panel goes on frame kEntranceFrame + kPanelFrames, so it is still up just before
    // that frame is played.
    RunTo(kEntranceFrame + kPanelFrames);
    EXPECT_TRUE(Shown("UI_Canvas/LoadingPanel"));
    RunTo(kEntranceFrame + kPanelFrames + 1);
    EXPECT_FALSE(Shown("UI_Canvas/LoadingPanel"));
    EXPECT_TRUE(Ui()->IsOnEntrancePanel());
}

TEST_F(UIEventTest, SavedProgressIsDrawnAtStartUp) {
    Boot([](engine::PrefsStore& s) {
        s.SetInt("isSound", 0);
        s.SetInt("isVibrate", 0);
        s.SetInt("GoldCount", 1234);
        s.SetString("SkinsList", "1,0,2,1,0,0");
        s.SetInt("UnlockedLevel", 3);
        // Levels 1 to 3 hold 3, 1 and 0 stars, which gives the total of 4 drawn below.
        s.SetString("StarsList", "3,1,0");
        s.SetInt("NowBgIndex", 4);
    });
    RunTo(1);
    for (const char* bg : {"PlayInterfacePanel/bg", "SucceedPanel/bg", "RewardBoxPanel/bg"}) {
        const auto& sprite = Obj(std::string("UI_Canvas/") + bg)->GetComponent<engine::Image>()->GetSprite();
        // ASSERT rather than EXPECT because the next line dereferences the sprite.
        ASSERT_NE(sprite, nullptr) << bg;
        EXPECT_EQ(sprite->GetName(), "Sprites/PlayInterfacePanel/bg4") << bg;
    }
    for (const char* sw : {"sound", "vibrate"}) {
        const std::string base = std::string("UI_Canvas/SettingPanel/content/") + sw;
        EXPECT_FLOAT_EQ(Obj(base + "/toggle")->transform.GetLocalPosition().x, 30) << sw;
        EXPECT_TRUE(Obj(base + "/close")->GetActiveSelf()) << sw;
    }
    EXPECT_EQ(TextOf("UI_Canvas/EntrancePanel/gold/Text"), "1234");
    EXPECT_EQ(TextOf("UI_Canvas/SucceedPanel/gold/Text"), "1234");
    EXPECT_NE(TextOf("UI_Canvas/LotteryPanel/gold/Text"), "1234") << "the lottery counts its own up";
    EXPECT_EQ(TextOf("UI_Canvas/EntrancePanel/allStar/Text"), "4");
    EXPECT_EQ(TextOf("UI_Canvas/LevelPanel/allStar/Text"), "4");
    // From "1,0,2,1,0,0": only the 2 is on, and every non-zero digit is open.
    const bool on[] = {false, false, true, false, false, false};
    const bool open[] = {true, false, true, true, false, false};
    for (int i = 0; i < 6; ++i) {
        auto* t = Obj(kSkins + "skin" + std::to_string(i + 1))->GetComponent<engine::Toggle>();
        EXPECT_EQ(t->GetIsOn(), on[i]) << "skin " << i + 1;
        EXPECT_EQ(t->IsInteractable(), open[i]) << "skin " << i + 1;
        EXPECT_EQ(Obj(kSkins + "skin" + std::to_string(i + 1) + "/locking")->GetActiveSelf(), !open[i]);
    }
    EXPECT_EQ(store->GetString("SkinsList"), "1,0,2,1,0,0")
        << "the controller's own toggle changes reach no manager";
    // Stars per level button: the first level shows three, the second one.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_TRUE(Obj(kLevels + "LevelBtn1/starContent/star" + std::to_string(j))
                        ->GetComponent<engine::Toggle>()
                        ->GetIsOn());
        EXPECT_EQ(Obj(kLevels + "LevelBtn2/starContent/star" + std::to_string(j))
                      ->GetComponent<engine::Toggle>()
                      ->GetIsOn(),
                  j == 1);
    }
}

TEST_F(UIEventTest, ACodeWithAnEntryAlreadyIsNotSubscribed) {
    int seen = 0;
    // Must come before Boot, so that the code has an entry by the time the controller subscribes.
    EventUtil::AddListener(Config::SetGoldCount_Code,
                           EventHandler::Make(this, "first", [&](const EventArgs&) { ++seen; }));
    Boot([](engine::PrefsStore& s) { s.SetInt("GoldCount", 77); });
    RunTo(1);
    // The event did go out and reached this listener, so the text not reading 77 comes from the
    // controller not listening.
    EXPECT_EQ(seen, 1);
    EXPECT_NE(TextOf("UI_Canvas/EntrancePanel/gold/Text"), "77");
    // Every other code has the controller as its one handler.
    for (const auto& sub : UIEvent::GetSubscriptions()) {
        if (sub.code == Config::SetGoldCount_Code) continue;
        // at() throws for a code that has no entry, so a subscription never made fails the test as
        // well.
        EXPECT_EQ(EventUtil::GetDispatcher().dic.at(std::string(sub.code)).eventHandler.size(), 1u)
            << sub.code;
    }
    // Fixes the list's length; over an empty list the loop above would check nothing.
    EXPECT_EQ(UIEvent::GetSubscriptions().size(), 19u);
}

TEST_F(UIEventTest, NoButtonTakesAPressWhileAPanelMoves) {
    // Three presses fall inside a move: open + 1 and open + 10 while the card comes in, and close
    // + 2 while it leaves.
    const int64_t open = kEntranceFrame + 40, close = open + 60;
    Tap(open, "UI_Canvas/EntrancePanel/eSettingBtn");
    // The skin button is still uncovered while the settings card grows.
    Tap(open + 1, "UI_Canvas/EntrancePanel/eSkinBtn");
    Tap(open + 10, "UI_Canvas/EntrancePanel/eSettingBtn");
    // The switch of a card on its way out.
    Tap(close, "UI_Canvas/SettingPanel/closeBtn");
    Tap(close + 2, "UI_Canvas/SettingPanel/content/sound");
    Boot();
    RunTo(open + 1);
    EXPECT_TRUE(Ui()->IsPanelMoving());
    RunTo(open + kPanelFrames + 5);
    EXPECT_FALSE(Ui()->IsPanelMoving());
    EXPECT_EQ(log.Count("ESkinBtn按钮被点击"), 0u);
    EXPECT_EQ(log.Count("ESettingBtn按钮被点击"), 1u);
    EXPECT_FALSE(Shown("UI_Canvas/SkinPanel"));
    EXPECT_TRUE(Shown("UI_Canvas/SettingPanel"));
    EXPECT_EQ(SoundCount("Btn_OnClick"), 1u);
    // Leaves time beyond the switch's 12-frame slide, so an accepted press would have saved its
    // value by now.
    RunTo(close + kPanelFrames + 20);
    EXPECT_EQ(log.Count("CloseSetBtn按钮被点击"), 1u);
    EXPECT_EQ(log.Count("Sound按钮被点击"), 0u);
    EXPECT_FALSE(store->HasKey("isSound"));
}
