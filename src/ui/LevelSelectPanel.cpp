// UIEvent, level-select panel: one button per level with its lock and stars, the star totals.
#include "base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using namespace ui_widgets;

void UIEvent::CloseLevelBtn_OnClick() {
    ClickConventions("CloseLevelBtn");
    CloseToEntrance(W().closeLevelBtn, W().levelPanel);
}

// The button index counts from 0 and levels from 1, so index 0 selects level 1. The level has to
// be set before the start sequence runs, because that sequence plays the level manager's current
// level.
void UIEvent::LevelBtn_OnClick(int index, engine::Button* levelBtn) {
    Log::Info("LevelBtn" + std::to_string(index) + "按钮被点击");
    PlayEffect("Btn_OnClick");
    // Not saved: the current level is saved only by a win.
    if (m->levelManager) m->levelManager->SetNowLevel(index + 1);
    StartLevelSequence(levelBtn, W().levelPanel);
}

// The argument is the number of unlocked levels: 3 opens buttons 0 to 2 and locks the rest, and 0
// locks them all.
void UIEvent::SetUnlockedLevel(const EventArgs& evt) {
    Widgets& w = W();
    const int unlocked = evt.Int(0);
    for (size_t i = 0; i < w.levelBtnList.size(); ++i) {
        const bool open = static_cast<int>(i) < unlocked;
        SetInteractable(w.levelBtnList[i], open);
        if (i < w.levelLockingList.size()) Activate(w.levelLockingList[i], !open);
    }
}

// Levels count from 1, so level 2 with 2 stars turns on the first two toggles of row 1. An
// out-of-range level changes no row, yet both totals are still written.
void UIEvent::SetStarsCount(const EventArgs& evt) {
    Widgets& w = W();
    const int level = evt.Int(0), stars = evt.Int(1), total = evt.Int(2);
    if (level >= 1 && level <= static_cast<int>(w.starContentList.size())) {
        int j = 0;
        for (engine::GameObject* star : Children(w.starContentList[static_cast<size_t>(level - 1)])) {
            if (auto* t = star->GetComponent<engine::Toggle>()) t->SetIsOn(j < stars);
            ++j;
        }
    }
    SetText(w.allStarText_E, std::to_string(total));
    SetText(w.allStarText_L, std::to_string(total));
}
