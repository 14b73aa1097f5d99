// UIEvent, skin panel: the skin toggles, the large picture and the purchase of a random skin.
#include "base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Toggle.h"
#include "progress/GoldManager.h"
#include "progress/SkinsManager.h"
#include "services/EffectManager.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using namespace ui_widgets;

void UIEvent::CloseSkinBtn_OnClick() {
    ClickConventions("CloseSkinBtn");
    CloseToEntrance(W().closeSkinBtn, W().skinPanel);
}

void UIEvent::SetSkinState(const EventArgs& evt) {
    Widgets& w = W();
    const int n = evt.Int(0), state = evt.Int(1);
    if (n < 1 || n > static_cast<int>(w.skinToggleList.size())) return;
    if (state == 2) SetSkinShowImg(n);
    // The toggle group switches the previous skin off; that change is ours, not the player's.
    *isOpenSkinListener = false;
    if (engine::Toggle* t = w.skinToggleList[static_cast<size_t>(n - 1)]) {
        t->SetInteractable(state != 0);
        t->SetIsOn(state == 2);
    }
    if (static_cast<size_t>(n - 1) < w.skinLockingList.size())
        Activate(w.skinLockingList[static_cast<size_t>(n - 1)], state == 0);
    *isOpenSkinListener = true;
}

void UIEvent::SetSkinShowImg(int index) {
    const Sprites& s = S();
    engine::Image* img = W().showSkin;
    if (!img || index < 1 || index > static_cast<int>(s.skinShowImgPath.size())) return;
    img->SetSprite(s.skinShowImgPath[static_cast<size_t>(index - 1)]);
    img->SetNativeSize();
}

void UIEvent::SetUnlockGold(const EventArgs& evt) { SetText(W().unlockGoldText, std::to_string(evt.Int(0))); }

void UIEvent::SkinToggle_OnClick(int index, bool isOn) {
    if (!*isOpenSkinListener) return;
    PlayEffect("Btn_OnClick");
    Log::Info(std::string(isOn ? "选择" : "取消") + "使用" + std::to_string(index + 1) + "皮肤");
    if (isOn) SetSkinShowImg(index + 1);
    if (m->skinsManager) m->skinsManager->UseOrCancelSkin(index + 1, isOn);
}

void UIEvent::UnlockBtn_OnClick() {
    ClickConventions("UnlockBtn");
    SkinsManager* skins = m->skinsManager;
    GoldManager* gold = m->goldManager;
    if (!skins || !gold) return;
    // One purchase at a time: the charge comes when the flash ends, so a press during the flash
    // would be judged on a balance that is about to drop.
    if (*purchasePending) return;
    if (gold->GetGold() < skins->GetUnlockGold() || skins->IsSkinAllUnLock()) return;
    *purchasePending = true;
    BlackImgAnim([this] { PurchaseSkin(); });
    SetAlpha(W().showSkin, 0);
}

void UIEvent::PurchaseSkin() {
    *purchasePending = false;
    SkinsManager* skins = m->skinsManager;
    GoldManager* gold = m->goldManager;
    engine::Image* show = W().showSkin;
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    PlayEffect("Reward");
    if (m->effectManager && show)
        m->effectManager->CreateEffect("smoke", show->GetTransform().GetPosition(), 3);
    if (tw && show) FadeAlpha(*tw, show, 1, 0.5f);
    // Judged again at the charge: nothing may be sold on a balance that no longer covers it.
    const int price = skins->GetUnlockGold();
    if (gold->GetGold() < price || skins->IsSkinAllUnLock()) return;
    gold->SubGold(price);
    skins->AddUnlockGold();
    const int n = skins->RandomSkinIndex();
    skins->UseOrCancelSkin(skins->GetUsedSkinIndex(), false);
    skins->UseOrCancelSkin(n, true);
}
