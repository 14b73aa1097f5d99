// SliceDemoController: playing flag, mode keys, day/night key and the key help.
#include "demo/SliceDemoController.h"

#include <string>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "demo/BackgroundManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "slicing/CleavixController.h"

namespace {

// Drives the demo by polling: each frame sets the game root's playing flag again if something
// cleared it, reads the mode and sky keys, and refreshes the help text from the controller's and
// the sky's current state. Nothing is cached here, so changes made elsewhere show up in the help
// as well. The controller, the sky, the input service and the text may each be absent, and the
// part that needs them is then skipped.
void KeepPlaying() {
    if (GameRoot* root = GameRoot::GetInstance(); root && !root->GetIsPlaying()) root->SetIsPlaying(true);
}

}  // namespace

std::string SliceDemoController::KeyHelpText() const {
    std::string text = "1-6  slice mode: Linear, Complex, Point, Polygon, Explode, Create\nN  day / night";
    if (const CleavixController* c = CleavixController::Of(GetScene())) {
        // An empty name leaves the mode line out.
        const std::string_view mode = CleavixController::kSliceTypeNames.Name(c->sliceType);
        if (!mode.empty()) text += "\nmode: " + std::string(mode);
    }
    if (BackgroundManager::instance)
        text += BackgroundManager::GetDayState() == BackgroundManager::DayState::night ? "   sky: night"
                                                                                       : "   sky: day";
    return text;
}

void SliceDemoController::ShowKeyHelp() {
    engine::GameObject* help = GetScene() ? GetScene()->Find("KeyHelp") : nullptr;
    auto* text = help ? help->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    std::string now = KeyHelpText();
    // Called every frame, so the text is set only when it differs.
    if (text->GetText() != now) text->SetText(std::move(now));
}

void SliceDemoController::Start() {
    KeepPlaying();
    ShowKeyHelp();
}

void SliceDemoController::Update() {
    KeepPlaying();
    const engine::Input* input = GetScene() ? GetScene()->GetService<engine::Input>() : nullptr;
    if (!input) return;
    if (CleavixController* controller = CleavixController::Of(GetScene())) {
        // Keys count from 1 and modes from 0: key "4" selects mode 3.
        for (int mode = 0; mode < 6; ++mode) {
            if (!input->GetKeyDown(std::to_string(mode + 1))) continue;
            controller->SetSliceType(mode);
            Log::Info("slice demo: " +
                      std::string(CleavixController::kSliceTypeNames.Name(
                          static_cast<CleavixController::SliceType>(mode))) +
                      " mode");
        }
    }
    // Before the sky has started (or in a scene without one) there is nothing to switch.
    if (input->GetKeyDown("N") && BackgroundManager::instance) {
        // Read before the switch, because the log line below needs the direction too.
        bool toNight = BackgroundManager::GetDayState() == BackgroundManager::DayState::day;
        BackgroundManager::SetDayState(toNight ? BackgroundManager::DayState::night
                                               : BackgroundManager::DayState::day);
        Log::Info(toNight ? "slice demo: night" : "slice demo: day");
    }
    ShowKeyHelp();  // also catches the sky starting after this component
}
