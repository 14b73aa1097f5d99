// UIEvent: the one controller of the interface. It owns the nine panels under "UI_Canvas" and
// their widgets, draws what the managers publish on the bus and turns clicks into manager calls.
// One class; its handlers live in one source file per panel (UIEvent.cpp holds the lookups, the
// subscriptions, the click wiring, start-up and the two shared animations).
//
// Lookups and sprite loads happen once, the first time anything needs them (the object tree may
// be built after the controller wakes). Subscriptions are made when it wakes, clicks are wired
// at its first frame. Input to the whole canvas is held back while a panel pops in or out, so a
// button of a moving panel (or of the one under it) never acts half-way through a transition.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventArgs.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Selectable;
class Sprite;
class Text;
class Toggle;
}  // namespace engine

class GameRoot;
class AudioManager;
class EffectManager;
class PhonePluginHelper;
class LevelManager;
class StarsManager;
class GoldManager;
class SkinsManager;

class UIEvent : public engine::ComponentT<UIEvent> {
public:
    static constexpr std::string_view kTypeName = "UIEvent";
    using Action = std::function<void()>;
    using Handler = void (UIEvent::*)(const EventArgs&);

    // The codes the controller listens to, with their handlers, in subscription order.
    struct Subscription {
        std::string_view code;
        Handler handler;
    };
    static const std::vector<Subscription>& GetSubscriptions();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Panel switches: plain activation, scale untouched.
    void SetLoadingPanelActive(bool isOn);
    void SetEntrancePanelActive(bool isOn);
    void SetSettingPanelActive(bool isOn);
    void SetLevelPanelActive(bool isOn);
    void SetSkinPanelActive(bool isOn);
    void SetSucceedPanelActive(bool isOn);
    void SetLotteryPanelActive(bool isOn);
    void SetRewardBoxPanelActive(bool isOn);
    void SetPlayInterFacePanelActive(bool isOn);

    // Pops tran in (scale 0 -> 1, out-back) or out (1 -> 0, in-back, then off) over the panel
    // time, then runs action.
    void PanelActiveAnim(engine::GameObject* tran, bool isOn, Action action);
    // Full-screen black flash (alpha 0 -> 1 -> 0 over 1 s), then action.
    void BlackImgAnim(Action action);
    void IsRewardAdsBtnCanClick(bool isOn);
    void CallBack();

    // Start-up and the handlers shared by several panels.
    void InitUI(const EventArgs& evt);
    void SetGoldCount(const EventArgs& evt);
    void SetBg(const EventArgs& evt);

    // Entrance panel.
    void StartBtn_OnClick();
    void ESettingBtn_OnClick();
    void ESkinBtn_OnClick();
    void ELevelBtn_OnClick();

    // Settings panel.
    void CloseSetBtn_OnClick();
    void InitSound(const EventArgs& evt);
    void InitVibrate(const EventArgs& evt);
    void SoundBtn_OnClick();
    void VibrateBtn_OnClick();

    // Level-select panel.
    void CloseLevelBtn_OnClick();
    void LevelBtn_OnClick(int index, engine::Button* levelBtn);
    void SetUnlockedLevel(const EventArgs& evt);
    void SetStarsCount(const EventArgs& evt);

    // Skin panel.
    void CloseSkinBtn_OnClick();
    void SetSkinState(const EventArgs& evt);
    void SetSkinShowImg(int index);
    void SetUnlockGold(const EventArgs& evt);
    void SkinToggle_OnClick(int index, bool isOn);
    void UnlockBtn_OnClick();

    // Playing HUD.
    void SetTipsBtnActive(bool isOn);
    void SetTipHandImgActive(bool isOn);
    void SetHideTipsBtn(const EventArgs& evt);
    void SetSliceCount(const EventArgs& evt);
    void SetLevelText(const EventArgs& evt);
    void SetGameFail(const EventArgs& evt);
    void TipsBtn_OnClick();
    void ResetBtn_OnClick();
    void ClosePlayBtn_OnClick();

    // Level-complete panel: the pop-in over the HUD, the key and the stars, then the way on: the
    // lottery button, the reward box or the next-level button.
    void SetGameSucceed(const EventArgs& evt);
    void InitSucceedPanel();
    void InitStarContent_Succ();
    void InitKeyContent_Succ(int count);
    void StarAnim(engine::GameObject* star);
    void IsCompleteReward();
    void SetStarSkinIndex(const EventArgs& evt);
    void SetStarSkinProgress(const EventArgs& evt);
    void CloseSucceedBtn_OnClick();
    void NextLevelBtn_OnClick();

    // Lottery panel: nine chests, each opened with a key; gold prizes fly into the gold display.
    void LotteryBtn_OnClick();
    void InitLotteryPanel();
    void SetKeyCount(const EventArgs& evt);
    void SetBestReward(const EventArgs& evt);
    void SetLotteryResult(const EventArgs& evt);
    void LotteryAnim(int boxIndex, int goldOrSkin, int resultCount);
    void AddGoldAnim(engine::GameObject* gold, engine::Text* goldText, int resultCount,
                     engine::GameObject* goldContent);
    void JudgeIsUseAllKeys();
    void ShowGetMoreThreeBtn();
    void HideGetMoreThreeBtn();
    void BoxBtn_OnClick(int index, engine::Button* boxBtn);
    void GetMoreThreeBtn_OnClick();
    void NoThanksBtn_L_OnClick();

    // Reward-box panel: the full star bar's skin, taken or declined.
    void GetRewardBtn_OnClick();
    void BoxAnim();
    void NoThanksBtn_OnClick();

    // Developer shortcut (a level played straight from the command line): the loading screen is
    // dropped and the HUD shown with the tip button, as a level start leaves them.
    void ShowPlayInterfaceNow();
    // The entrance panel is the screen the player is on: shown, nothing over it, nothing moving.
    bool IsOnEntrancePanel();

    // Read access for tests and tools.
    bool IsOpenSkinListener() const { return *isOpenSkinListener; }
    bool IsPanelMoving() const { return *movingPanels > 0; }
    bool IsPurchasePending() const { return *purchasePending; }
    bool IsLotteryOpen() const { return *lotteryOpen; }
    bool IsRewardBoxOpen() const { return *rewardBoxOpen; }

private:
    // Every widget of the map, found once.
    struct Widgets {
        engine::GameObject* uiCanvas = nullptr;
        engine::GameObject *loadingPanel = nullptr, *entrancePanel = nullptr, *settingPanel = nullptr,
                           *levelPanel = nullptr, *skinPanel = nullptr, *succeedPanel = nullptr,
                           *lotteryPanel = nullptr, *rewardBoxPanel = nullptr, *playInterfacePanel = nullptr;
        engine::Image* blackImg = nullptr;
        engine::Image* loadingImg = nullptr;
        // Entrance.
        engine::Button *startBtn = nullptr, *eSettingBtn = nullptr, *eSkinBtn = nullptr, *eLevelBtn = nullptr;
        engine::Text *allStarText_E = nullptr, *goldText_E = nullptr;
        // Settings.
        engine::Button *closeSetBtn = nullptr, *soundBtn = nullptr, *vibrateBtn = nullptr;
        engine::GameObject *soundClose = nullptr, *soundToggle = nullptr, *vibrateClose = nullptr,
                           *vibrateToggle = nullptr;
        // Level select.
        engine::Button* closeLevelBtn = nullptr;
        engine::Text* allStarText_L = nullptr;
        engine::GameObject* levelBtnParent = nullptr;
        std::vector<engine::Button*> levelBtnList;
        std::vector<engine::GameObject*> levelLockingList;
        std::vector<engine::GameObject*> starContentList;
        // Skins.
        engine::Button* closeSkinBtn = nullptr;
        engine::Text* goldText_S = nullptr;
        engine::Image* showSkin = nullptr;
        engine::Button* unlockBtn = nullptr;
        engine::Text* unlockGoldText = nullptr;
        engine::GameObject* skinToggleParent = nullptr;
        std::vector<engine::Toggle*> skinToggleList;
        std::vector<engine::GameObject*> skinLockingList;
        // Level complete.
        engine::Image* bgImg_S = nullptr;
        engine::Button *closeSucceedBtn = nullptr, *nextLevelBtn = nullptr, *lotteryBtn = nullptr;
        engine::Text *levelText_S = nullptr, *allStarText_Succ = nullptr, *goldText_Succ = nullptr;
        engine::GameObject *rewardProgessContent_Succ = nullptr, *starContent_Succ = nullptr;
        engine::Image *skinBg = nullptr, *skinProgress = nullptr;
        engine::Text* skinProgressText = nullptr;
        engine::GameObject *keyContent_Succ = nullptr, *keyIcon = nullptr;
        // Lottery.
        engine::Text* goldText_L = nullptr;
        engine::GameObject* bestReward = nullptr;
        engine::Button *getMoreThreeBtn = nullptr, *noThanksBtn_L = nullptr;
        engine::GameObject *keyContent_L = nullptr, *boxContent = nullptr;
        std::vector<engine::Button*> boxBtnList;
        std::vector<engine::GameObject*> goldContentList;
        // Reward box.
        engine::Image* bgImg_R = nullptr;
        engine::GameObject* box = nullptr;
        engine::Button *getRewardBtn = nullptr, *noThanksBtn = nullptr;
        engine::GameObject* reward = nullptr;
        // HUD.
        engine::Image* bgImg_P = nullptr;
        engine::Button *closePlayBtn = nullptr, *tipsBtn = nullptr, *resetBtn = nullptr;
        engine::GameObject *sliceCountContent = nullptr, *tipHandImg = nullptr;
        engine::Text* levelText_P = nullptr;
    };
    using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;
    struct Sprites {
        SpriteList skinShowIconPath, skinShowImgPath, skinShowBgPath, bgSprite;
    };
    struct Managers {
        GameRoot* gameRoot = nullptr;
        AudioManager* audioManager = nullptr;
        EffectManager* effectManager = nullptr;
        PhonePluginHelper* phonePluginHelper = nullptr;
        LevelManager* levelManager = nullptr;
        StarsManager* starsManager = nullptr;
        GoldManager* goldManager = nullptr;
        SkinsManager* skinsManager = nullptr;
    };

    // Finds every widget and loads the sprites the first time it is called.
    Widgets& W();
    const Sprites& S();
    void FindWidgets();
    void LoadSprites();
    void BindEvent();
    void WireClicks();
    void Loading();

    // Log line and click sound that open every button handler.
    void ClickConventions(const std::string& logName);
    void PlayEffect(const std::string& name);
    // Entrance -> panel and panel -> entrance, shared by settings, level select and skins.
    void OpenFromEntrance(engine::Button* btn, engine::GameObject* panel);
    void CloseToEntrance(engine::Button* btn, engine::GameObject* panel);
    // Builds the current level under the covering panel, shows the HUD and opens play once the
    // panel has gone; after runs in that completion before play opens.
    void StartLevelSequence(engine::Button* pressed, engine::GameObject* panel, Action after = nullptr);
    void SlideSwitch(engine::GameObject* knob, engine::GameObject* offMark, bool now, Action done);
    void PurchaseSkin();
    void FadeInButton(engine::Button* btn);
    // The gold display of the lottery counts from what it shows to the balance, then the keys
    // are judged.
    void CountGoldUp(int round);
    // One chest's opening is over.
    void ChestOpened(int round);
    void HoldInput(bool hold);

    engine::NotCopied<Widgets> widgets;
    engine::NotCopied<Sprites> sprites;
    engine::NotCopied<bool> found{false};
    engine::NotCopied<Managers> m;
    engine::NotCopied<bool> isOpenSkinListener{true};
    engine::NotCopied<int> movingPanels{0};
    engine::NotCopied<engine::CanvasGroup*> inputGate{nullptr};
    engine::NotCopied<engine::TweenHandle> loadingTween;
    // A purchase is staged behind the flash; presses until it is charged are refused.
    engine::NotCopied<bool> purchasePending{false};
    // The player left the level with the home button: a win announced after that opens nothing.
    engine::NotCopied<bool> leftLevel{false};
    engine::NotCopied<int> starsCount{0};
    engine::NotCopied<int> rewardProgress{0};
    // Between the press that opens a panel and the first press that closes it. A press of a
    // closing panel's button is refused, so nothing is paid or granted twice.
    engine::NotCopied<bool> lotteryOpen{false};
    engine::NotCopied<bool> rewardBoxOpen{false};
    // Counts lottery openings: a delayed step of an earlier lottery leaves the next one alone.
    engine::NotCopied<int> lotteryRound{0};
    // Chests of this lottery still spinning or counting: the keys are judged when the last ends.
    engine::NotCopied<int> chestsOpening{0};
};
