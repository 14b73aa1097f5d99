// UIEvent, entrance panel: the start button and the three buttons that open panels over it.
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

void UIEvent::StartBtn_OnClick() {
    ClickConventions("StartGame");
    // Plays the level manager's current level.
    StartLevelSequence(W().startBtn, W().entrancePanel);
}

void UIEvent::ESettingBtn_OnClick() {
    ClickConventions("ESettingBtn");
    OpenFromEntrance(W().eSettingBtn, W().settingPanel);
}

void UIEvent::ESkinBtn_OnClick() {
    ClickConventions("ESkinBtn");
    OpenFromEntrance(W().eSkinBtn, W().skinPanel);
}

void UIEvent::ELevelBtn_OnClick() {
    ClickConventions("ELevelBtn");
    OpenFromEntrance(W().eLevelBtn, W().levelPanel);
}
