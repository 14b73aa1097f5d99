// UIEvent, playing HUD: the level start sequence, slice icons, tip and reset, the hint hand and
// the home button that abandons the level.
#include "base/Log.h"
#include "core/GameRoot.h"
#include "engine/ui/Button.h"
#include "level/LeadControl.h"
#include "level/LevelManager.h"
#include "services/PhonePluginHelper.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using namespace ui_widgets;

void UIEvent::StartLevelSequence(engine::Button* pressed, engine::GameObject* panel, Action after) {
    LevelManager* levels = m->levelManager;
    if (!levels) return;
    // Built under the covering panel while it shrinks; the slice budget and the level number
    // reach the HUD before it shows.
    levels->CreateLevel(false);
    *leftLevel = false;
    SetTipsBtnActive(true);
    SetTipHandImgActive(false);
    SetInteractable(pressed, false);
    PanelActiveAnim(panel, false, [this, pressed, after = std::move(after)] {
        SetInteractable(pressed, true);
        if (after) after();
        // Slicing opens only once the panel has gone.
        if (m->gameRoot) m->gameRoot->SetIsPlaying(true);
    });
    SetPlayInterFacePanelActive(true);
}

void UIEvent::SetTipsBtnActive(bool isOn) {
    // One place, one of the two.
    Activate(W().tipsBtn, isOn);
    Activate(W().resetBtn, !isOn);
}

void UIEvent::SetTipHandImgActive(bool isOn) { Activate(W().tipHandImg, isOn); }

void UIEvent::SetHideTipsBtn(const EventArgs&) { SetTipsBtnActive(false); }

void UIEvent::SetSliceCount(const EventArgs& evt) {
    const int count = evt.Int(0);
    int i = 0;
    for (engine::GameObject* icon : Children(W().sliceCountContent)) Activate(icon, i++ < count);
}

void UIEvent::SetLevelText(const EventArgs& evt) { SetText(W().levelText_P, std::to_string(evt.Int(0))); }

void UIEvent::SetGameFail(const EventArgs&) {
    Log::Info("游戏失败");
    SetTipHandImgActive(true);
}

void UIEvent::TipsBtn_OnClick() {
    ClickConventions("TipsBtn");
    if (m->levelManager) m->levelManager->ShowTipLine();
    SetTipsBtnActive(false);
}

void UIEvent::ResetBtn_OnClick() {
    ClickConventions("ResetBtn");
    LevelManager* levels = m->levelManager;
    if (!levels) return;
    if (m->phonePluginHelper)
        m->phonePluginHelper->MissionOnFailed(std::to_string(levels->GetNowLevel()), "Reset Game");
    SetTipHandImgActive(false);
    if (m->gameRoot) m->gameRoot->SetIsPlaying(true);
    levels->ResetLevel();
    SetTipsBtnActive(true);
}

void UIEvent::ClosePlayBtn_OnClick() {
    ClickConventions("ClosePlayBtn");
    LevelManager* levels = m->levelManager;
    if (levels)
        if (engine::GameObject* lead = levels->GetNowLeadObj())
            if (auto* control = lead->GetComponent<LeadControl>()) control->StoptMove();
    if (m->gameRoot) m->gameRoot->SetIsPlaying(false);
    // A win already under way is announced half a second late; it must not open its panel
    // over the entrance.
    *leftLevel = true;
    engine::Button* home = W().closePlayBtn;
    SetInteractable(home, false);
    PanelActiveAnim(W().entrancePanel, true, [this, home, levels] {
        SetInteractable(home, true);
        SetPlayInterFacePanelActive(false);
        if (levels) levels->ClearNowLevelObj();
    });
}
