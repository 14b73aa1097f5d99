// SliceDemoController: playing flag and mode keys.
#include "demo/SliceDemoController.h"

#include <string>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "slicing/CleavixController.h"

namespace {

const char* const kModeNames[] = {"Linear", "Complex", "Point", "Polygon", "Explode", "Create"};

void KeepPlaying() {
    if (GameRoot* root = GameRoot::GetInstance(); root && !root->GetIsPlaying()) root->SetIsPlaying(true);
}

}  // namespace

void SliceDemoController::Start() { KeepPlaying(); }

void SliceDemoController::Update() {
    KeepPlaying();
    const engine::Input* input = GetScene() ? GetScene()->GetService<engine::Input>() : nullptr;
    CleavixController* controller = CleavixController::Of(GetScene());
    if (!input || !controller) return;
    for (int mode = 0; mode < 6; ++mode) {
        if (!input->GetKeyDown(std::to_string(mode + 1))) continue;
        controller->SetSliceType(mode);
        Log::Info(std::string("slice demo: ") + kModeNames[mode] + " mode");
    }
}
