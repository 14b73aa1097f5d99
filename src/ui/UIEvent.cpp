// UIEvent: widget lookups, sprite loads, bus subscriptions, click wiring, start-up with the
// loading screen, the pop and black-flash animations, and the handlers shared by several panels.
#include "ui/UIEvent.h"

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "progress/GoldManager.h"
#include "progress/SkinsManager.h"
#include "progress/StarsManager.h"
#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/PhonePluginHelper.h"
#include "ui/UiWidgets.h"

using engine::GameObject;
using engine::Vec3;
using namespace ui_widgets;

// Built once, on first use. BindEvent and OnDestroy both walk this table, so a new event needs one
// row here and its removal follows from it.
const std::vector<UIEvent::Subscription>& UIEvent::GetSubscriptions() {
    static const std::vector<Subscription> table = {
        {Config::InitUI_Code, &UIEvent::InitUI},
        {Config::InitSound_Code, &UIEvent::InitSound},
        {Config::InitVibrate_Code, &UIEvent::InitVibrate},
        {Config::SetGameFail_Code, &UIEvent::SetGameFail},
        {Config::SetGameSucceed_Code, &UIEvent::SetGameSucceed},
        {Config::SetTipsBtnHide_Code, &UIEvent::SetHideTipsBtn},
        {Config::SetSliceCount_Code, &UIEvent::SetSliceCount},
        {Config::SetUnlockedLevel_Code, &UIEvent::SetUnlockedLevel},
        {Config::SetStarsCount_Code, &UIEvent::SetStarsCount},
        {Config::SetGoldCount_Code, &UIEvent::SetGoldCount},
        {Config::SetUnlockGold_Code, &UIEvent::SetUnlockGold},
        {Config::SetSkinState_Code, &UIEvent::SetSkinState},
        {Config::SetLevelText_Code, &UIEvent::SetLevelText},
        {Config::SetStarRewardSkinIndex_Code, &UIEvent::SetStarSkinIndex},
        {Config::SetStarRewardSkinProgress_Code, &UIEvent::SetStarSkinProgress},
        {Config::SetBg_Code, &UIEvent::SetBg},
        {Config::SetKeyCount_Code, &UIEvent::SetKeyCount},
        {Config::SetBestReward_Code, &UIEvent::SetBestReward},
        {Config::SetLotteryResult_Code, &UIEvent::SetLotteryResult},
    };
    return table;
}

// ---- Creation ------------------------------------------------------------------------------------

void UIEvent::Awake() { BindEvent(); }

// Binding needs no widgets. An event may arrive before Start, and the handlers reach the widgets
// through W(), which looks them up on demand.
void UIEvent::BindEvent() {
    // Only the first subscriber of a code in the process gets it: the bus keeps a code's entry
    // for good, so a second controller would listen to nothing.
    for (const Subscription& s : GetSubscriptions())
        if (!EventUtil::HasListener(s.code))
            EventUtil::AddListener(s.code, EventHandler::Bind(this, s.handler));
}

// Binds the same object and method again for each code, so that pair is what the bus has to match
// to drop the entry. Handlers left behind would be called on a destroyed controller.
void UIEvent::OnDestroy() {
    for (const Subscription& s : GetSubscriptions())
        EventUtil::RemoveListener(s.code, EventHandler::Bind(this, s.handler));
}

// The way to the widgets for every handler: the first call that finds the canvas fills the cache,
// and later calls return it at no cost.
UIEvent::Widgets& UIEvent::W() {
    // Until the canvas exists there is nothing to find; the next call looks again.
    if (!*found) {
        // Repeating a failed search is harmless: FindWidgets returns before it appends to any list
        // when there is no canvas, so no entry is added twice.
        FindWidgets();
        *found = widgets->uiCanvas != nullptr;
        // Runs a single time, right after the successful search; a second run would append every
        // sprite again and shift nothing into its right place.
        if (*found) LoadSprites();
    }
    return *widgets;
}

// Goes through W() first because the sprites are loaded there. Before the canvas exists the lists
// are empty, so an index has to be checked against the list size before use.
const UIEvent::Sprites& UIEvent::S() {
    W();
    return *sprites;
}

void UIEvent::FindWidgets() {
    Widgets& w = *widgets;
    engine::Scene* scene = GetScene();
    w.uiCanvas = scene ? scene->Find("UI_Canvas") : nullptr;
    // Leaves uiCanvas null, which tells W() to search again on its next call.
    if (!w.uiCanvas) return;
    Finder f{w.uiCanvas};
    w.loadingPanel = f.Node("LoadingPanel");
    w.entrancePanel = f.Node("EntrancePanel");
    w.settingPanel = f.Node("SettingPanel");
    w.levelPanel = f.Node("LevelPanel");
    w.skinPanel = f.Node("SkinPanel");
    w.succeedPanel = f.Node("SucceedPanel");
    w.lotteryPanel = f.Node("LotteryPanel");
    w.rewardBoxPanel = f.Node("RewardBoxPanel");
    w.playInterfacePanel = f.Node("PlayInterfacePanel");
    w.blackImg = f.Get<engine::Image>("BlackImg");

    // From here on each Finder starts at its own panel. Several panels have a homeBtn or a
    // gold/Text, and the starting node decides which one is meant. The paths must match the
    // scene's node names.
    Finder loading{w.loadingPanel};
    w.loadingImg = loading.Get<engine::Image>("loadingBg/loadingImg");

    Finder e{w.entrancePanel};
    w.startBtn = e.Get<engine::Button>("startBtn");
    w.eSettingBtn = e.Get<engine::Button>("eSettingBtn");
    w.eSkinBtn = e.Get<engine::Button>("eSkinBtn");
    w.eLevelBtn = e.Get<engine::Button>("eLevelBtn");
    w.allStarText_E = e.Get<engine::Text>("allStar/Text");
    w.goldText_E = e.Get<engine::Text>("gold/Text");

    Finder s{w.settingPanel};
    w.closeSetBtn = s.Get<engine::Button>("closeBtn");
    w.soundBtn = s.Get<engine::Button>("content/sound");
    w.soundClose = s.Node("content/sound/close");
    w.soundToggle = s.Node("content/sound/toggle");
    w.vibrateBtn = s.Get<engine::Button>("content/vibrate");
    w.vibrateClose = s.Node("content/vibrate/close");
    w.vibrateToggle = s.Node("content/vibrate/toggle");

    Finder l{w.levelPanel};
    w.closeLevelBtn = l.Get<engine::Button>("homeBtn");
    w.allStarText_L = l.Get<engine::Text>("allStar/Text");
    w.levelBtnParent = l.Node("Scroll View/Viewport/Content");

    Finder k{w.skinPanel};
    w.closeSkinBtn = k.Get<engine::Button>("homeBtn");
    w.goldText_S = k.Get<engine::Text>("gold/Text");
    w.showSkin = k.Get<engine::Image>("showSkin");
    w.unlockBtn = k.Get<engine::Button>("unlockBtn");
    w.unlockGoldText = k.Get<engine::Text>("unlockBtn/Text");
    w.skinToggleParent = k.Node("Scroll View/Viewport/Content");

    Finder c{w.succeedPanel};
    w.bgImg_S = c.Get<engine::Image>("bg");
    w.closeSucceedBtn = c.Get<engine::Button>("homeBtn");
    w.nextLevelBtn = c.Get<engine::Button>("nextLevelBtn");
    w.lotteryBtn = c.Get<engine::Button>("lotteryBtn");
    w.levelText_S = c.Get<engine::Text>("level/Text");
    w.allStarText_Succ = c.Get<engine::Text>("allStar/Text");
    w.goldText_Succ = c.Get<engine::Text>("gold/Text");
    w.rewardProgessContent_Succ = c.Node("rewardProgessContent");
    w.starContent_Succ = c.Node("starContent");
    w.skinBg = c.Get<engine::Image>("skinBg");
    w.skinProgress = c.Get<engine::Image>("skinBg/skinProgress");
    w.skinProgressText = c.Get<engine::Text>("skinBg/Text");
    w.keyContent_Succ = c.Node("keyContent");
    w.keyIcon = c.Node("keyIcon");

    Finder o{w.lotteryPanel};
    w.goldText_L = o.Get<engine::Text>("gold/Text");
    w.bestReward = o.Node("bestReward");
    w.getMoreThreeBtn = o.Get<engine::Button>("getMoreThreeBtn");
    w.noThanksBtn_L = o.Get<engine::Button>("noThanksBtn");
    w.keyContent_L = o.Node("keyContent");
    w.boxContent = o.Node("boxContent");

    Finder r{w.rewardBoxPanel};
    w.bgImg_R = r.Get<engine::Image>("bg");
    w.box = r.Node("box");
    w.getRewardBtn = r.Get<engine::Button>("getRewardBtn");
    w.noThanksBtn = r.Get<engine::Button>("noThanksBtn");
    w.reward = r.Node("reward");

    Finder p{w.playInterfacePanel};
    w.bgImg_P = p.Get<engine::Image>("bg");
    w.closePlayBtn = p.Get<engine::Button>("homeBtn");
    w.tipsBtn = p.Get<engine::Button>("tipsBtn");
    w.resetBtn = p.Get<engine::Button>("resetBtn");
    w.sliceCountContent = p.Node("sliceCountContent");
    w.tipHandImg = p.Node("tipHandImg");
    w.levelText_P = p.Get<engine::Text>("level/Text");

    // The three lists run in step: entry i of each belongs to child i. A child without a lock or
    // star row still takes its place, so the index handed to LevelBtn_OnClick fits all of them.
    for (GameObject* child : Children(w.levelBtnParent)) {
        Finder b{child};
        w.levelBtnList.push_back(b.Get<engine::Button>(""));
        w.levelLockingList.push_back(b.Node("locking"));
        w.starContentList.push_back(b.Node("starContent"));
    }
    // Entry i stands for skin i + 1. SetSkinState subtracts one to get here and SkinToggle_OnClick
    // adds it back, so the order of the children in the scene decides which skin a toggle selects.
    for (GameObject* child : Children(w.skinToggleParent)) {
        Finder t{child};
        w.skinToggleList.push_back(t.Get<engine::Toggle>(""));
        w.skinLockingList.push_back(t.Node("locking"));
    }
    for (GameObject* child : Children(w.boxContent)) {
        Finder b{child};
        w.boxBtnList.push_back(b.Get<engine::Button>(""));
        w.goldContentList.push_back(b.Node("goldContent"));
    }

    // Holds the whole canvas's input back while a panel moves; presses are still caught.
    *inputGate = w.uiCanvas->GetComponent<engine::CanvasGroup>();
    // Added when the canvas has none, so HoldInput has something to switch.
    if (!*inputGate) *inputGate = w.uiCanvas->AddComponent<engine::CanvasGroup>();
}

// Loads all pictures in one go and appends them, so it must run once only; W() sees to that.
void UIEvent::LoadSprites() {
    Sprites& s = *sprites;
    engine::Scene* scene = GetScene();
    // A sprite that fails to load stays an empty entry, so positions still match skin numbers.
    for (int n = 1; n <= Config::allSkinsCount; ++n) {
        // Each skin has three files told apart by their ending. For skin 4 the large picture is
        // "Sprites/SkinPanel/4_2" and lands at entry 3.
        const std::string base = "Sprites/SkinPanel/" + std::to_string(n);
        s.skinShowIconPath.push_back(engine::LoadSprite(scene, base + "_1"));
        s.skinShowImgPath.push_back(engine::LoadSprite(scene, base + "_2"));
        s.skinShowBgPath.push_back(engine::LoadSprite(scene, base + "_3"));
    }
    // File numbers start at 1 here too, so bg1 is entry 0, which is what SetBg counts on.
    for (int n = 1; n <= Config::bgCount; ++n)
        s.bgSprite.push_back(engine::LoadSprite(scene, "Sprites/PlayInterfacePanel/bg" + std::to_string(n)));
}

// ---- First frame: the click wiring -----------------------------------------------------------------

void UIEvent::Start() {
    W();
    // The canvas has to be in the scene by now: clicks are wired once, and only on the widgets
    // found so far.
    WireClicks();
}

// Connects each button to its handler. It must not run twice, because every run adds further
// listeners and one press would then be handled more than once.
void UIEvent::WireClicks() {
    Widgets& w = W();
    // The listeners are stored on the buttons, which may outlive this controller. Through the weak
    // reference a late press finds nothing and is dropped instead of reaching a destroyed object.
    engine::Weak<UIEvent> self(this);
    auto wire = [self](engine::Button* b, void (UIEvent::*fn)()) {
        if (b)
            b->onClick.AddListener([self, fn] {
                if (UIEvent* u = self.Get()) (u->*fn)();
            });
    };
    wire(w.startBtn, &UIEvent::StartBtn_OnClick);
    wire(w.eSettingBtn, &UIEvent::ESettingBtn_OnClick);
    wire(w.eSkinBtn, &UIEvent::ESkinBtn_OnClick);
    wire(w.eLevelBtn, &UIEvent::ELevelBtn_OnClick);
    wire(w.closeSetBtn, &UIEvent::CloseSetBtn_OnClick);
    wire(w.soundBtn, &UIEvent::SoundBtn_OnClick);
    wire(w.vibrateBtn, &UIEvent::VibrateBtn_OnClick);
    wire(w.closeLevelBtn, &UIEvent::CloseLevelBtn_OnClick);
    // The index is captured by value, so each listener keeps its own number, counted from 0. The
    // button goes along so the handler knows which one was pressed.
    for (size_t i = 0; i < w.levelBtnList.size(); ++i) {
        engine::Button* b = w.levelBtnList[i];
        if (!b) continue;
        b->onClick.AddListener([self, i, b] {
            if (UIEvent* u = self.Get()) u->LevelBtn_OnClick(static_cast<int>(i), b);
        });
    }
    wire(w.closeSkinBtn, &UIEvent::CloseSkinBtn_OnClick);
    wire(w.unlockBtn, &UIEvent::UnlockBtn_OnClick);
    for (size_t i = 0; i < w.skinToggleList.size(); ++i) {
        engine::Toggle* t = w.skinToggleList[i];
        if (!t) continue;
        // This fires for changes made by code as well as by the player. SetSkinState therefore
        // lowers isOpenSkinListener around its own changes, and SkinToggle_OnClick returns while
        // it is down.
        t->onValueChanged.AddListener([self, i](bool isOn) {
            if (UIEvent* u = self.Get()) u->SkinToggle_OnClick(static_cast<int>(i), isOn);
        });
    }
    wire(w.closeSucceedBtn, &UIEvent::CloseSucceedBtn_OnClick);
    wire(w.nextLevelBtn, &UIEvent::NextLevelBtn_OnClick);
    wire(w.lotteryBtn, &UIEvent::LotteryBtn_OnClick);
    wire(w.getMoreThreeBtn, &UIEvent::GetMoreThreeBtn_OnClick);
    wire(w.noThanksBtn_L, &UIEvent::NoThanksBtn_L_OnClick);
    for (size_t i = 0; i < w.boxBtnList.size(); ++i) {
        engine::Button* b = w.boxBtnList[i];
        if (!b) continue;
        // As with the level buttons, the handler gets the box's position from 0 and the button
        // itself.
        b->onClick.AddListener([self, i, b] {
            if (UIEvent* u = self.Get()) u->BoxBtn_OnClick(static_cast<int>(i), b);
        });
    }
    wire(w.getRewardBtn, &UIEvent::GetRewardBtn_OnClick);
    wire(w.noThanksBtn, &UIEvent::NoThanksBtn_OnClick);
    wire(w.closePlayBtn, &UIEvent::ClosePlayBtn_OnClick);
    wire(w.tipsBtn, &UIEvent::TipsBtn_OnClick);
    wire(w.resetBtn, &UIEvent::ResetBtn_OnClick);
}

// ---- Start-up --------------------------------------------------------------------------------------

void UIEvent::InitUI(const EventArgs&) {
    // Puts the panels in a known state whatever the scene was saved with: the loading screen on,
    // the others off.
    SetLoadingPanelActive(true);
    SetEntrancePanelActive(false);
    SetSettingPanelActive(false);
    SetLevelPanelActive(false);
    SetSkinPanelActive(false);
    SetSucceedPanelActive(false);
    SetLotteryPanelActive(false);
    SetRewardBoxPanelActive(false);
    SetPlayInterFacePanelActive(false);

    Managers& r = *m;
    // Fetched before the calls below, which read the managers through m. The handlers test each
    // pointer before use.
    r.gameRoot = GameRoot::GetInstance();
    r.audioManager = AudioManager::GetInstance();
    r.effectManager = EffectManager::GetInstance();
    r.phonePluginHelper = PhonePluginHelper::GetInstance();
    r.levelManager = LevelManager::GetInstance();
    r.starsManager = StarsManager::GetInstance();
    r.goldManager = GoldManager::GetInstance();
    r.skinsManager = SkinsManager::GetInstance();

    // Needs the stars and gold managers set just above.
    InitSucceedPanel();
    InitStarContent_Succ();
    Loading();
}

// Fills the bar over a fixed four seconds; no real loading is measured. The tween is kept in
// loadingTween so that ShowPlayInterfaceNow can stop it.
void UIEvent::Loading() {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!tw) return;
    *loadingTween =
        tw->Value(0, 1, 4, [this](float v) { SetFill(W().loadingImg, v); })
            .SetEase(engine::Ease::InOutCirc)
            .SetTarget(this)
            .OnComplete([this, tw] {
                // Runs when the bar is full: the music starts, the bar and the logo slide 500
                // units apart from where they stand, and the background fades in the same half
                // second.
                if (m->audioManager) m->audioManager->PlayBGAudio("BGM");
                GameObject* panel = W().loadingPanel;
                Finder f{panel};
                if (GameObject* loadingBg = f.Node("loadingBg"))
                    tw->LocalMoveY(loadingBg, loadingBg->transform.GetLocalPosition().y - 500, 0.5f);
                if (GameObject* logo = f.Node("logo"))
                    tw->LocalMoveY(logo, logo->transform.GetLocalPosition().y + 500, 0.5f);
                // The panel is switched off only when its background has faded. Without a
                // background there is nothing to wait for, so it goes at once and cuts the slides
                // short.
                if (engine::Image* bg = f.Get<engine::Image>("bg"))
                    FadeAlpha(*tw, bg, 0, 0.5f).OnComplete([this] { SetLoadingPanelActive(false); });
                else
                    SetLoadingPanelActive(false);
                // Switched on while the loading screen is still fading, so the entrance shows
                // through it instead of an empty canvas.
                SetEntrancePanelActive(true);
            });
}

// Skips the loading screen and the entrance and goes straight to the playing HUD, with the tip
// button offered and the hint hand hidden.
void UIEvent::ShowPlayInterfaceNow() {
    // Must be stopped first: left running, it would bring the entrance up over the HUD when its
    // four seconds end.
    loadingTween->Kill();
    SetLoadingPanelActive(false);
    SetEntrancePanelActive(false);
    SetPlayInterFacePanelActive(true);
    SetTipsBtnActive(true);
    SetTipHandImgActive(false);
}

// The active flags alone are not enough, as the entrance stays on while another panel grows over
// it or shrinks away. The count of moving panels rules out those moments.
bool UIEvent::IsOnEntrancePanel() {
    Widgets& w = W();
    auto on = [](GameObject* o) { return o && o->GetActiveInHierarchy(); };
    return on(w.entrancePanel) && !on(w.loadingPanel) && !on(w.settingPanel) && !on(w.levelPanel) &&
           !on(w.skinPanel) && !on(w.succeedPanel) && *movingPanels == 0;
}

// ---- Panels ----------------------------------------------------------------------------------------

void UIEvent::SetLoadingPanelActive(bool isOn) { Activate(W().loadingPanel, isOn); }
// These setters switch a panel without animation and leave its scale alone. A panel closed by
// PanelActiveAnim stays at scale zero, so its scale must be restored before it is shown this way,
// as CloseSucceedBtn_OnClick does for the entrance.
void UIEvent::SetEntrancePanelActive(bool isOn) { Activate(W().entrancePanel, isOn); }
void UIEvent::SetSettingPanelActive(bool isOn) { Activate(W().settingPanel, isOn); }
void UIEvent::SetLevelPanelActive(bool isOn) { Activate(W().levelPanel, isOn); }
void UIEvent::SetSkinPanelActive(bool isOn) { Activate(W().skinPanel, isOn); }
// Under the reward box this panel is switched off here, not popped out. It keeps its full size, so
// NoThanksBtn_OnClick can bring it back directly.
void UIEvent::SetSucceedPanelActive(bool isOn) { Activate(W().succeedPanel, isOn); }
void UIEvent::SetLotteryPanelActive(bool isOn) { Activate(W().lotteryPanel, isOn); }
void UIEvent::SetRewardBoxPanelActive(bool isOn) { Activate(W().rewardBoxPanel, isOn); }
void UIEvent::SetPlayInterFacePanelActive(bool isOn) { Activate(W().playInterfacePanel, isOn); }

// A count rather than a flag, because two panels can move at once. Two holds make 2, the first
// release leaves 1 with input still shut, and the second opens it at 0. Each hold needs one
// release.
void UIEvent::HoldInput(bool hold) {
    *movingPanels += hold ? 1 : -1;
    // A release too many must not go below zero: from -1 the next hold would reach 0 and leave
    // input open while a panel moves.
    if (*movingPanels < 0) *movingPanels = 0;
    if (engine::CanvasGroup* gate = *inputGate) gate->interactable = *movingPanels == 0;
}

// Pops a panel in or out while the canvas takes no input, then runs the action. Without a panel or
// tween system it logs and returns; no hold is taken and the action does not run.
void UIEvent::PanelActiveAnim(GameObject* tran, bool isOn, Action action) {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!tran || !tw) {
        Log::Error("界面动画缺少面板或补间");
        return;
    }
    // Makes sure the input gate has been looked up before HoldInput uses it, in case this is the
    // first call to need the canvas.
    W();
    HoldInput(true);
    // Shared by both directions. The closing panel is switched off and input is released before
    // the action runs, so an action that opens another panel takes a fresh hold of its own.
    auto done = [this, tran, isOn, action = std::move(action)] {
        if (!isOn) tran->SetActive(false);
        HoldInput(false);
        if (action) action();
    };
    if (isOn) {
        tran->SetActive(true);
        // Set to zero in the same call that switches the panel on, so it is not drawn at full size
        // first.
        tran->transform.SetLocalScale({0, 0, 0});
        // OutBack goes a little past full size before settling, which gives the pop.
        tw->Scale(tran, Vec3{1, 1, 1}, Config::planeShowAnimTime)
            .SetEase(engine::Ease::OutBack)
            .OnComplete(std::move(done));
    } else {
        // Starts from full size whatever scale the panel was left with. InBack swells it slightly
        // before it shrinks to nothing.
        tran->transform.SetLocalScale({1, 1, 1});
        tw->Scale(tran, Vec3{0, 0, 0}, Config::planeShowAnimTime)
            .SetEase(engine::Ease::InBack)
            .OnComplete(std::move(done));
    }
}

// Fades the picture in and out, half a second each way. The action comes at the end of the full
// second, not at the darkest point; UnlockBtn_OnClick relies on it to complete the purchase, so it
// also runs, at once, when the flash cannot be played.
void UIEvent::BlackImgAnim(Action action) {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    engine::Image* black = W().blackImg;
    if (!tw || !black) {
        if (action) action();
        return;
    }
    // The picture is the scene's; only the tint's alpha moves.
    black->SetColor({1, 1, 1, 0});
    // Switched on after the alpha is cleared, so the picture does not flash up at full strength.
    black->GetGameObject()->SetActive(true);
    tw->Sequence()
        .Append(FadeAlpha(*tw, black, 1, 0.5f))
        .Append(FadeAlpha(*tw, black, 0, 0.5f))
        .SetTarget(this)
        .OnComplete(std::move(action));
}

// Changes only whether these three buttons take presses. Whether the tip button is visible is
// decided in SetTipsBtnActive.
void UIEvent::IsRewardAdsBtnCanClick(bool isOn) {
    Widgets& w = W();
    SetInteractable(w.tipsBtn, isOn);
    SetInteractable(w.getRewardBtn, isOn);
    SetInteractable(w.getMoreThreeBtn, isOn);
}

void UIEvent::CallBack() { Log::Info("调用回调---"); }

// ---- Clicks ----------------------------------------------------------------------------------------

void UIEvent::ClickConventions(const std::string& logName) {
    Log::Info(logName + "按钮被点击");
    PlayEffect("Btn_OnClick");
}

// Effects are dropped quietly while there is no audio manager, so callers need no check of their
// own.
void UIEvent::PlayEffect(const std::string& name) {
    if (m->audioManager) m->audioManager->PlayAudioEffect(name);
}

// Opens a panel over the entrance. The pressed button stays locked until the panel is fully open,
// and is unlocked again there so it works on the next visit.
void UIEvent::OpenFromEntrance(engine::Button* btn, GameObject* panel) {
    SetInteractable(btn, false);
    PanelActiveAnim(panel, true, [this, btn] {
        SetInteractable(btn, true);
        // Only now is the entrance fully covered; hiding it sooner would show bare canvas around
        // the growing panel.
        SetEntrancePanelActive(false);
    });
}

// The reverse of OpenFromEntrance: the entrance is switched on at once and comes into view as the
// panel shrinks. It was hidden by a plain switch, so its scale needs no repair.
void UIEvent::CloseToEntrance(engine::Button* btn, GameObject* panel) {
    SetInteractable(btn, false);
    PanelActiveAnim(panel, false, [btn] { SetInteractable(btn, true); });
    SetEntrancePanelActive(true);
}

// ---- Shared handlers -------------------------------------------------------------------------------

void UIEvent::SetGoldCount(const EventArgs& evt) {
    Widgets& w = W();
    const std::string gold = std::to_string(evt.Int(0));
    // The lottery counts its own display up.
    SetText(w.goldText_E, gold);
    SetText(w.goldText_S, gold);
    SetText(w.goldText_Succ, gold);
}

// Backgrounds are numbered from 1; a number outside the loaded range keeps the present picture.
void UIEvent::SetBg(const EventArgs& evt) {
    const Sprites& s = S();
    const int n = evt.Int(0);
    if (n < 1 || n > static_cast<int>(s.bgSprite.size())) return;
    const auto& sprite = s.bgSprite[static_cast<size_t>(n - 1)];
    Widgets& w = W();
    // The HUD, the reward box and the level-complete panel get the same picture, so the backdrop
    // does not change when one gives way to another.
    for (engine::Image* img : {w.bgImg_P, w.bgImg_R, w.bgImg_S})
        if (img) img->SetSprite(sprite);
}
