// UIEvent, level-complete panel: pops in over the HUD after a win, clears the level under it,
// fills the reward row, flies the key, stamps the stars and offers the lottery, the reward box or
// the next level. The star-reward bar on this panel follows its own events at any time.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Log.h"
#include "core/Config.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/LotteryManager.h"
#include "progress/StarsManager.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using engine::GameObject;
using namespace ui_widgets;

namespace {
// Rounds down, so 0.999 reads "99%" and "100%" appears only once the fill has really reached 1.
std::string Percent(float fill) { return std::to_string(static_cast<int>(std::floor(fill * 100))) + "%"; }
}  // namespace

// The event carries the level number, the stars won and the step reached in the reward row, in
// that order. What must be right when the panel appears is set here; the rest waits in the
// callback that PanelActiveAnim runs once the panel is at full size.
void UIEvent::SetGameSucceed(const EventArgs& evt) {
    Widgets& w = W();
    // The home button raises this flag in ClosePlayBtn_OnClick and StartLevelSequence lowers it
    // when the next level is built.
    if (*leftLevel) {
        // Nothing opens over the entrance, but the win's stars still reach the bar; a lottery or
        // reward box that is due is offered after the next win.
        if (m->starsManager) m->starsManager->SetStarRewardProgress(evt.Int(1), false);
        return;
    }
    PlayEffect("Succeed");
    *starsCount = evt.Int(1);
    *rewardProgress = evt.Int(2);
    KeyManager* keys = KeyManager::GetInstance();
    const int k = keys ? keys->GetNowKeyCount() : 0;
    SetText(w.levelText_S, std::to_string(evt.Int(0)));
    // The total is taken to include this win already. With a total of 20 and 3 stars won the text
    // starts at 17, and three stamps bring it back to 20.
    const int total = m->starsManager ? m->starsManager->GetAllStarCount() : 0;
    // The stamps count the total back up.
    SetText(w.allStarText_Succ, std::to_string(total - *starsCount));
    // On the third win the new key arrives by its own flight.
    InitKeyContent_Succ(*rewardProgress == 3 ? std::max(0, k - 1) : k);
    // Both buttons are reset because the last win may have left either one showing. FadeInButton
    // later raises the alpha from this zero and unlocks the button that is offered.
    for (engine::Button* b : {w.nextLevelBtn, w.lotteryBtn}) {
        SetAlpha(ImageOf(b), 0);
        SetInteractable(b, false);
        Activate(b, false);
    }
    PanelActiveAnim(w.succeedPanel, true, [this] {
        Widgets& v = W();
        engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
        SetPlayInterFacePanelActive(false);
        // The level goes only now that the panel has grown over it; clearing it earlier would
        // empty the scene in view of the player.
        if (m->levelManager) m->levelManager->ClearNowLevelObj();
        SetToggles(v.rewardProgessContent_Succ, *rewardProgress);
        if (*rewardProgress == 3 && tw && v.keyIcon && v.keyContent_Succ) {
            KeyManager* km = KeyManager::GetInstance();
            const int held = km ? km->GetNowKeyCount() : 0;
            // The held count already includes the new key, so its slot is the last one filled:
            // with 2 keys held it is child 1. InitKeyContent_Succ was given one key less, so this
            // slot is still off. The clamp keeps the index at 0 when no key is held.
            GameObject* slot = v.keyContent_Succ->GetChild(static_cast<size_t>(std::max(0, held - 1)));
            if (slot) {
                v.keyIcon->SetActive(true);
                // The slot switches on as the icon lands, and the icon is hidden in the same step,
                // so the key seems to settle into the row.
                tw->Move(v.keyIcon, slot->transform.GetPosition(), 0.5f).OnComplete([this, slot] {
                    Widgets& x = W();
                    if (engine::Toggle* t = ToggleOf(slot)) t->SetIsOn(true);
                    x.keyIcon->SetActive(false);
                    // Back to the third step of the reward row for the next flight.
                    if (GameObject* third =
                            x.rewardProgessContent_Succ ? x.rewardProgessContent_Succ->GetChild(2) : nullptr)
                        x.keyIcon->transform.SetPosition(third->transform.GetPosition());
                });
            }
        }
        if (!tw) return;
        // Stars are stamped half a second apart. For three stars the stamps start at 0, 0.5 and 1
        // s; no gap follows the last, so the closing callback comes right after the third stamp
        // has begun, not after it has finished.
        engine::SequenceHandle seq = tw->Sequence();
        for (int i = 0; i < *starsCount; ++i) {
            GameObject* star =
                v.starContent_Succ ? v.starContent_Succ->GetChild(static_cast<size_t>(i)) : nullptr;
            // A missing star object skips its animation but keeps its place in the sequence, so
            // the later beats and the closing callback still come.
            seq.AppendCallback([this, star] {
                if (star) StarAnim(star);
            });
            if (i < *starsCount - 1) seq.AppendInterval(0.5f);
        }
        // The stars must reach StarsManager before IsCompleteReward asks it whether a reward skin
        // is due, or this win would not count towards the answer.
        seq.AppendCallback([this] {
            if (m->starsManager) m->starsManager->SetStarRewardProgress(*starsCount, false);
            IsCompleteReward();
        });
        seq.SetTarget(this);
    });
}

// Called from InitUI once the managers are fetched. It gives both texts a first value; later
// SetGoldCount refreshes the gold and SetGameSucceed rewrites the star total.
void UIEvent::InitSucceedPanel() {
    Widgets& w = W();
    if (m->starsManager) SetText(w.allStarText_Succ, std::to_string(m->starsManager->GetAllStarCount()));
    if (m->goldManager) SetText(w.goldText_Succ, std::to_string(m->goldManager->GetGold()));
}

// Empties the star row at start-up and each time the panel has closed, so the next win stamps onto
// unlit stars.
void UIEvent::InitStarContent_Succ() { SetToggles(W().starContent_Succ, 0); }

void UIEvent::InitKeyContent_Succ(int count) { SetToggles(W().keyContent_Succ, count); }

// Plays one stamp in a sequence of its own: the check mark fades in for 0.2 s, shrinks to normal
// size for 0.2 s, then the total steps up at 0.4 s. That is inside the half-second beat of
// SetGameSucceed, so one star is counted before the next begins.
void UIEvent::StarAnim(GameObject* star) {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!tw) return;
    GameObject* check = Finder{star}.Node("Background/Checkmark");
    engine::Image* img = check ? check->GetComponent<engine::Image>() : nullptr;
    if (check && img) {
        // Enlarged and made transparent before the toggle goes on, otherwise the mark would show
        // at full strength for a moment ahead of its fade.
        check->transform.SetLocalScale({1.6f, 1.6f, 1.6f});
        img->SetColor({1, 1, 1, 0});
    }
    if (engine::Toggle* t = ToggleOf(star)) t->SetIsOn(true);
    engine::SequenceHandle seq = tw->Sequence();
    // Without its check mark a star still counts, on the same beat.
    if (check && img)
        seq.Append(FadeAlpha(*tw, img, 1, 0.2f)).Append(tw->Scale(check, engine::Vec3{1, 1, 1}, 0.2f));
    else
        seq.AppendInterval(0.4f);
    seq.AppendCallback([this] {
           PlayEffect("Star");
           engine::Text* text = W().allStarText_Succ;
           if (!text) return;
           // The shown count is the running total: read back and stepped.
           int shown = 0;
           // Text that does not begin with a number leaves shown at 0, so the count would go on
           // from 1. The parse is finished before SetText replaces the string that this reference
           // may point into.
           const std::string& now = text->GetText();
           std::from_chars(now.data(), now.data() + now.size(), shown);
           text->SetText(std::to_string(shown + 1));
       })
        .SetTarget(this);
    // The shake is appended after the count, so it adds to the end of the stamp without holding
    // the number back.
    if (check && img) seq.Append(tw->ShakeScale(check, 0.2f, 0.5f, 6, 10, true));
}

// Offers exactly one way on, in fixed order: the lottery if there are enough keys, else the reward
// box if a star skin is due, else the next level. Each of the first two branches returns, so a due
// box waits behind the lottery.
void UIEvent::IsCompleteReward() {
    Widgets& w = W();
    KeyManager* keys = KeyManager::GetInstance();
    if (keys && keys->IsEnoughLottery()) {
        // The boxes are prepared before the button that leads to them can be pressed.
        if (LotteryManager* lottery = LotteryManager::GetInstance()) lottery->InitBoxReward();
        FadeInButton(w.lotteryBtn);
        return;
    }
    // Hidden before the box can open; the delay below brings it back.
    Activate(w.noThanksBtn, false);
    StarsManager* stars = m->starsManager;
    if (stars && stars->IsRewardStarSkin()) {
        const Sprites& s = S();
        const int n = stars->GetStarRewardSkinIndex();
        if (engine::Image* img = w.box ? w.box->GetComponent<engine::Image>() : nullptr) {
            img->SetColor({1, 1, 1, 1});
            // Skin numbers start at 1 and the list at 0, so skin 5 uses entry 4. A number outside
            // the list leaves the former picture in place.
            if (n >= 1 && n <= static_cast<int>(s.skinShowImgPath.size())) {
                img->SetSprite(s.skinShowImgPath[static_cast<size_t>(n - 1)]);
                img->SetNativeSize();
            }
        }
        *rewardBoxOpen = true;
        // The open flag is already up when the pop-in starts; both reward-box click handlers do
        // nothing without it. The three seconds before the decline button appears are counted from
        // the end of the pop-in.
        PanelActiveAnim(w.rewardBoxPanel, true, [this] {
            SetSucceedPanelActive(false);  // covered by the opaque box, as under the lottery
            if (engine::TweenSystem* tw = engine::TweenSystem::Of(*this))
                tw->Delay(
                    3, [this] { Activate(W().noThanksBtn, true); }, this);
        });
        return;
    }
    FadeInButton(w.nextLevelBtn);
}

// Expects a button that was left transparent and locked, as SetGameSucceed does. It is shown at
// once but takes presses only when the fade ends; with no tween system or image it is unlocked
// straight away so the player is never stuck.
void UIEvent::FadeInButton(engine::Button* btn) {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    engine::Image* img = ImageOf(btn);
    if (!btn) return;
    Activate(btn, true);
    if (!tw || !img) {
        SetInteractable(btn, true);
        return;
    }
    FadeAlpha(*tw, img, 1, 0.5f).OnComplete([btn] { btn->SetInteractable(true); });
}

void UIEvent::SetStarSkinIndex(const EventArgs& evt) {
    const int n = evt.Int(0);
    Log::Info("星星奖励的皮肤序号为" + std::to_string(n));
    const Sprites& s = S();
    // One check covers both lists used below, because LoadSprites adds one entry to each per skin,
    // even for a sprite that failed to load.
    if (n < 1 || n > static_cast<int>(s.skinShowBgPath.size())) return;
    Widgets& w = W();
    if (w.skinBg) {
        w.skinBg->SetSprite(s.skinShowBgPath[static_cast<size_t>(n - 1)]);
        w.skinBg->SetNativeSize();
    }
    if (w.skinProgress) {
        w.skinProgress->SetSprite(s.skinShowImgPath[static_cast<size_t>(n - 1)]);
        w.skinProgress->SetNativeSize();
    }
}

void UIEvent::SetStarSkinProgress(const EventArgs& evt) {
    const int p = evt.Int(0);
    Log::Info("星星奖励的皮肤进度为" + std::to_string(p));
    // Both sides are cast because whole-number division would give 0 until the bar is full. With a
    // count of 10, progress 5 gives 0.5 and "50%". The count must not be zero.
    const float target = static_cast<float>(p) / static_cast<float>(Config::starRewardCount);
    engine::Image* bar = W().skinProgress;
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!bar) return;
    if (!tw) {
        bar->SetFillAmount(target);
        SetText(W().skinProgressText, Percent(target));
        return;
    }
    // Starts from the fill now on screen, not from the last target, so the bar moves on without a
    // jump.
    tw->Value(bar->GetFillAmount(), target, 0.2f,
              [this, bar](float v) {
                  bar->SetFillAmount(v);
                  SetText(W().skinProgressText, Percent(v));
              })
        .SetTarget(this)
        .OnComplete([this, bar, target] {
            // Sets the exact end value: since Percent rounds down, a last step just short of the
            // target could leave the text one percent low.
            bar->SetFillAmount(target);
            SetText(W().skinProgressText, Percent(target));
        });
}

void UIEvent::CloseSucceedBtn_OnClick() {
    ClickConventions("CloseSucceedBtn");
    Widgets& w = W();
    engine::Button* home = w.closeSucceedBtn;
    SetInteractable(home, false);
    // The stars are cleared only after the panel has shrunk away, so the player does not see them
    // go out.
    PanelActiveAnim(w.succeedPanel, false, [this, home] {
        SetInteractable(home, true);
        InitStarContent_Succ();
    });
    // Last hidden by a pop-out, so still at scale zero.
    if (w.entrancePanel) w.entrancePanel->transform.SetLocalScale({1, 1, 1});
    // Shown at once rather than popped in, so the entrance is already there behind the shrinking
    // panel.
    SetEntrancePanelActive(true);
}

void UIEvent::NextLevelBtn_OnClick() {
    ClickConventions("NextLevelBtnBtn");
    // The stars are cleared by the callback that StartLevelSequence runs once this panel has gone,
    // just before slicing opens.
    StartLevelSequence(W().nextLevelBtn, W().succeedPanel, [this] { InitStarContent_Succ(); });
}
