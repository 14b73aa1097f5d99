// UIEvent, lottery panel: opened from the level-complete panel with three keys. Each chest press
// spends a key; the lottery manager draws the prize and the pressed chest spins, vanishes in a
// cloud and shows it. Gold prizes burst into coins that fly to the gold display. Out of keys, the
// three-more button fades in, and the way out follows 3 s later.
#include <charconv>
#include <cmath>
#include <memory>

#include "base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/LotteryManager.h"
#include "progress/StarsManager.h"
#include "services/EffectManager.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

namespace {
// "+120"; built by append: GCC 12 at -O3 misreads `"+" + std::to_string(n)` as an overlapping copy.
std::string PlusCount(int n) {
    std::string s = "+";
    s += std::to_string(n);
    return s;
}
}  // namespace

using engine::GameObject;
using namespace ui_widgets;

namespace {
// Any kind other than 0 reads as a skin in the log, while the display code tests for exactly 1.
const char* Unit(int kind) { return kind != 0 ? "号皮肤" : "个金币"; }

// Without a key manager the count is 0, so chest presses are refused.
int KeysHeld() {
    KeyManager* keys = KeyManager::GetInstance();
    return keys ? keys->GetNowKeyCount() : 0;
}

// Returns 0 for a null text or one that does not start with a number, since a failed parse leaves
// n untouched. A leading plus sign also fails to parse, so this suits the plain gold display and
// not the "+120" prize texts.
int ShownNumber(engine::Text* t) {
    int n = 0;
    if (t) std::from_chars(t->GetText().data(), t->GetText().data() + t->GetText().size(), n);
    return n;
}

void ShakeKeys(engine::TweenSystem* tw, GameObject* keyRow) {
    if (tw && keyRow) tw->ShakeScale(keyRow, 0.5f, 0.2f, 4, 20, true);
}
}  // namespace

// The panel is reset before it animates in, so the previous visit's opened chests never show. The
// button is disabled at once because a second press during the animation would start another
// round.
void UIEvent::LotteryBtn_OnClick() {
    ClickConventions("LotteryBtn");
    Widgets& w = W();
    InitLotteryPanel();
    SetInteractable(w.lotteryBtn, false);
    *lotteryOpen = true;
    PanelActiveAnim(w.lotteryPanel, true, [this] {
        Widgets& v = W();
        // Covered by the opaque lottery: not drawn under it (it costs as much as the lottery).
        SetSucceedPanelActive(false);
        Activate(v.lotteryBtn, false);
        SetAlpha(ImageOf(v.lotteryBtn), 0);
        ShakeKeys(engine::TweenSystem::Of(*this), v.keyContent_L);
    });
}

// Raising the round number disowns callbacks still running from an earlier visit: they carry the
// old number, say 4, and no longer match 5. That is what makes it possible to zero the count of
// opening chests here while old animations may still finish.
void UIEvent::InitLotteryPanel() {
    Widgets& w = W();
    ++*lotteryRound;
    *chestsOpening = 0;
    HideGetMoreThreeBtn();
    if (m->goldManager) SetText(w.goldText_L, std::to_string(m->goldManager->GetGold()));
    for (size_t i = 0; i < w.goldContentList.size(); ++i) {
        engine::Button* chest = i < w.boxBtnList.size() ? w.boxBtnList[i] : nullptr;
        SetInteractable(chest, true);
        Finder f{chest ? chest->GetGameObject() : nullptr};
        if (engine::Image* box = f.Get<engine::Image>("box")) {
            Activate(box, true);
            // The opening animation fades the box to alpha 0, so full opacity has to be restored
            // for the next visit.
            box->SetColor({1, 1, 1, 1});
        }
        Activate(f.Node("result"), false);
        GameObject* coins = w.goldContentList[i];
        Activate(coins, true);
        // The row stays active and its coins are hidden one by one, so the gold animation only has
        // to switch on each coin.
        for (GameObject* coin : Children(coins)) coin->SetActive(false);
    }
}

void UIEvent::SetKeyCount(const EventArgs& evt) {
    const int count = evt.Int(0);
    Log::Info("已拥有钥匙数为 " + std::to_string(count));
    SetToggles(W().keyContent_L, count);
}

// Kind 0 shows the gold icon and kind 1 the skin; another kind hides both. Skin numbers count from
// 1, so value 1 takes sprite 0, and a number outside the list leaves the previous sprite in place.
void UIEvent::SetBestReward(const EventArgs& evt) {
    const int kind = evt.Int(0), value = evt.Int(1);
    Log::Info("最高奖励为 " + std::to_string(value) + " " + Unit(kind));
    Finder f{W().bestReward};
    Activate(f.Node("gold"), kind == 0);
    engine::Image* skin = f.Get<engine::Image>("skin");
    Activate(skin, kind == 1);
    const Sprites& s = S();
    if (kind == 1 && skin && value >= 1 && value <= static_cast<int>(s.skinShowIconPath.size())) {
        skin->SetSprite(s.skinShowIconPath[static_cast<size_t>(value - 1)]);
        skin->SetNativeSize();
    }
}

// The arguments are the chest index from 0, the prize kind, and the gold amount or skin number.
void UIEvent::SetLotteryResult(const EventArgs& evt) {
    const int kind = evt.Int(1);
    Log::Info("第 " + std::to_string(evt.Int(0) + 1) + " 号箱子，奖励为 " + std::to_string(evt.Int(2)) + " " +
              Unit(kind));
    LotteryAnim(evt.Int(0), kind, evt.Int(2));
}

// Spins the chest for half a second, then reveals the prize. A skin is reported to ChestOpened
// right at the reveal; gold is reported only after its coins have landed and the display has
// counted up.
void UIEvent::LotteryAnim(int boxIndex, int goldOrSkin, int resultCount) {
    Widgets& w = W();
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!tw || boxIndex < 0 || static_cast<size_t>(boxIndex) >= w.boxBtnList.size() ||
        !w.boxBtnList[boxIndex])
        return;
    const bool isSkin = goldOrSkin == 1;
    Finder f{w.boxBtnList[static_cast<size_t>(boxIndex)]->GetGameObject()};
    GameObject* boxNode = f.Node("box");
    engine::Image* boxImg = boxNode ? boxNode->GetComponent<engine::Image>() : nullptr;
    GameObject* result = f.Node("result");
    engine::Image* skin = f.Get<engine::Image>("result/skin");
    GameObject* gold = f.Node("result/gold");
    engine::Text* text = f.Get<engine::Text>("result/gold/Text");
    GameObject* coins = static_cast<size_t>(boxIndex) < w.goldContentList.size()
                            ? w.goldContentList[static_cast<size_t>(boxIndex)]
                            : nullptr;
    // These checks come before the chest is counted as opening, so an early return cannot leave
    // the count too high.
    if (!boxNode || !boxImg || !result || !skin || !gold || !text) return;
    Activate(skin, false);
    gold->SetActive(false);
    result->SetActive(true);
    text->SetText("+0");
    const int round = *lotteryRound;
    // Paired with the decrement in ChestOpened; each path out of the callback has to lead there
    // once, or the three-more offer would never come.
    ++*chestsOpening;
    tw->Sequence()
        .Append(tw->Rotate(boxNode, {0, 360, 0}, 0.5f, engine::RotateMode::Add))
        .AppendCallback([this, tw, boxNode, boxImg, skin, gold, text, coins, isSkin, resultCount, round] {
            FadeAlpha(*tw, boxImg, 0, 0.2f);
            if (m->effectManager)
                m->effectManager->CreateEffect("cloud", boxNode->transform.GetPosition(), 3);
            if (!isSkin) {
                AddGoldAnim(gold, text, resultCount, coins);
                return;
            }
            PlayEffect("Reward");
            const Sprites& s = S();
            if (resultCount >= 1 && resultCount <= static_cast<int>(s.skinShowIconPath.size())) {
                skin->SetSprite(s.skinShowIconPath[static_cast<size_t>(resultCount - 1)]);
                skin->SetNativeSize();
            }
            Activate(skin, true);
            ChestOpened(round);
            StarsManager* stars = m->starsManager;
            if (stars && resultCount == stars->GetStarRewardSkinIndex()) {
                // The bar keeps its stars and offers another skin.
                stars->SetStarRewardSkinIndex();
                stars->SetStarRewardProgress(0, false);
            }
        })
        .SetTarget(this);
}

void UIEvent::AddGoldAnim(GameObject* gold, engine::Text* goldText, int resultCount,
                          GameObject* goldContent) {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    const engine::Vec3 p = gold->transform.GetPosition();
    gold->SetActive(true);
    // The running value is floored to whole coins, and the completion step writes the exact amount
    // in case the last float falls just short, such as 119.99 showing as 119.
    tw->Value(0, static_cast<float>(resultCount), 0.5f,
              [goldText](float v) { goldText->SetText(PlusCount(static_cast<int>(std::floor(v)))); })
        .SetTarget(goldText)
        .OnComplete([goldText, resultCount] { goldText->SetText(PlusCount(resultCount)); });
    PlayEffect("Gold1");
    tw->Delay(
        0.3f, [this] { PlayEffect("Gold2"); }, this);

    const std::vector<GameObject*> coins = Children(goldContent);
    GameObject* display = W().goldText_L ? W().goldText_L->GetGameObject()->GetParent() : nullptr;
    const int round = *lotteryRound;
    if (coins.empty() || !display) {
        // Nothing to fly: the counter and the key check still follow.
        CountGoldUp(round);
        return;
    }
    // Each burst counts its own landings, so a second chest opened while these coins fly keeps
    // its own count.
    auto landed = std::make_shared<int>(0);
    Random& random = GetScene()->random;
    for (size_t i = 0; i < coins.size(); ++i) {
        GameObject* coin = coins[i];
        const engine::Vec3 scatter{random.Range(p.x - 1, p.x + 1), random.Range(p.y - 1, p.y + 1),
                                   coin->transform.GetPosition().z};
        coin->transform.SetPosition(p);
        coin->SetActive(true);
        tw->Rotate(coin, {0, 720, 0}, 2, engine::RotateMode::Add);
        // Coins first scatter around the prize, then leave for the gold display in turn: coin 3
        // waits 0.3 s longer than coin 0.
        tw->Sequence()
            .Append(tw->Move(coin, scatter, 0.3f))
            .Append(
                tw->Move(coin, display->transform.GetPosition(), 0.5f).SetDelay(0.1f * static_cast<float>(i)))
            // One flash leg: the library's flash curve without the flashes keeps the flights' ends.
            .SetEase(engine::Ease::InOutFlash, 0)
            .SetTarget(this)
            .OnComplete([this, coins, landed, round] {
                // The coin to hide is picked by landing count, which matches the coin's index
                // because the delays make them land in order. With four coins, the first three
                // landings raise the count to 3 and the fourth starts the gold count, so it runs
                // once per burst.
                coins[static_cast<size_t>(*landed)]->SetActive(false);
                if (*landed >= static_cast<int>(coins.size()) - 1)
                    CountGoldUp(round);
                else
                    ++*landed;
            });
    }
}

// Rolls from the number on screen to the manager's balance rather than adding the prize, so the
// display ends on the true total even when several bursts overlap. If something needed is absent,
// the roll is skipped but the chest is still reported.
void UIEvent::CountGoldUp(int round) {
    engine::Text* display = W().goldText_L;
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!display || !tw || !m->goldManager) {
        ChestOpened(round);
        return;
    }
    const int balance = m->goldManager->GetGold();
    tw->Value(static_cast<float>(ShownNumber(display)), static_cast<float>(balance), 0.5f,
              [display](float v) { display->SetText(std::to_string(static_cast<int>(std::floor(v)))); })
        .SetTarget(display)
        .OnComplete([this, display, balance, round] {
            // Floats hold whole numbers exactly only up to 16777216, so the final text comes from
            // the integer.
            display->SetText(std::to_string(balance));
            ChestOpened(round);
        });
}

// A chest from an earlier round must not lower the new round's count. With two chests opening, the
// first takes 2 to 1 and does nothing more; the second reaches 0 and triggers the key check.
void UIEvent::ChestOpened(int round) {
    if (round != *lotteryRound) return;
    if (*chestsOpening > 0) --*chestsOpening;
    // With several chests opening at once, the three-more offer waits for the last of them.
    if (*chestsOpening == 0) JudgeIsUseAllKeys();
}

void UIEvent::JudgeIsUseAllKeys() {
    // A chest that finishes after the player left offers nothing on the closed panel.
    if (*lotteryOpen && KeysHeld() == 0) ShowGetMoreThreeBtn();
}

void UIEvent::ShowGetMoreThreeBtn() {
    Widgets& w = W();
    engine::Button* more = w.getMoreThreeBtn;
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    // An offer already on screen is left alone, so a repeated call neither restarts the fade nor
    // queues a second delay.
    if (!more || !tw || more->GetGameObject()->GetActiveSelf()) return;
    engine::Image* img = ImageOf(more);
    SetAlpha(img, 0);
    Activate(more, true);
    const int round = *lotteryRound;
    auto later = [this, tw, round] {
        // Shown even when three more keys were taken meanwhile.
        tw->Delay(
            3,
            [this, round] {
                if (round == *lotteryRound) Activate(W().noThanksBtn_L, true);
            },
            this);
    };
    // Without an image there is no fade to wait for, so the 3 s delay starts immediately.
    if (img)
        FadeAlpha(*tw, img, 1, 0.5f).OnComplete(later);
    else
        later();
}

void UIEvent::HideGetMoreThreeBtn() {
    Widgets& w = W();
    Activate(w.getMoreThreeBtn, false);
    Activate(w.noThanksBtn_L, false);
}

void UIEvent::BoxBtn_OnClick(int index, engine::Button* boxBtn) {
    ClickConventions("BoxBtn");
    if (!*lotteryOpen || KeysHeld() <= 0) return;
    LotteryManager* lottery = LotteryManager::GetInstance();
    // A chest beyond the pool's prizes stays closed and costs nothing.
    if (!lottery || lottery->GetBoxReward().empty()) {
        Log::Error("奖池已空，宝箱不开启");
        return;
    }
    // Disabled before the draw so one chest cannot be drawn twice in a round; InitLotteryPanel
    // enables it again.
    SetInteractable(boxBtn, false);
    lottery->Lotterying(index);
}

void UIEvent::GetMoreThreeBtn_OnClick() {
    ClickConventions("GetMoreThreeBtn");
    if (!*lotteryOpen) return;
    if (KeyManager* keys = KeyManager::GetInstance()) keys->AddNowKeyCount(3);
    // Hiding the offer also lets it appear again when the new keys run out, since
    // ShowGetMoreThreeBtn ignores a button that is still active.
    HideGetMoreThreeBtn();
    ShakeKeys(engine::TweenSystem::Of(*this), W().keyContent_L);
}

void UIEvent::NoThanksBtn_L_OnClick() {
    ClickConventions("NoThanksBtn_L");
    if (!*lotteryOpen) return;
    *lotteryOpen = false;
    // Keys left unspent are handed to the level-complete panel, which was hidden while the lottery
    // covered it and must be back before the lottery animates away.
    InitKeyContent_Succ(KeysHeld());
    SetSucceedPanelActive(true);
    // The next-level button waits for the closing animation to end.
    PanelActiveAnim(W().lotteryPanel, false, [this] { FadeInButton(W().nextLevelBtn); });
}
