// UIEvent, reward-box panel: the full star bar's skin. Taking it wears it at once; declining it
// (offered only after 3 s) forfeits it. Either way the bar empties and offers another skin.
#include "base/Log.h"
#include "progress/SkinsManager.h"
#include "progress/StarsManager.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using namespace ui_widgets;

void UIEvent::GetRewardBtn_OnClick() {
    ClickConventions("GetRewardBtn");
    // Once the panel closes its offer is gone: a second press would hand out the next skin too.
    if (!*rewardBoxOpen) return;
    BoxAnim();
    NoThanksBtn_OnClick();
}

void UIEvent::BoxAnim() {
    StarsManager* stars = m->starsManager;
    SkinsManager* skins = m->skinsManager;
    if (!stars || !skins) return;
    const int n = stars->GetStarRewardSkinIndex();
    skins->UseOrCancelSkin(skins->GetUsedSkinIndex(), false);
    skins->UseOrCancelSkin(n, true);
}

void UIEvent::NoThanksBtn_OnClick() {
    ClickConventions("NoThanksBtn");
    if (!*rewardBoxOpen) return;
    *rewardBoxOpen = false;
    Widgets& w = W();
    Activate(w.reward, false);
    if (StarsManager* stars = m->starsManager) {
        stars->SetStarRewardSkinIndex();
        stars->SetStarRewardProgress(0, true);
    }
    SetSucceedPanelActive(true);
    PanelActiveAnim(w.rewardBoxPanel, false, [this] { FadeInButton(W().nextLevelBtn); });
}
