// UIEvent, lottery panel: the key row and the best prize, kept current from their events. The
// chests' opening comes with the lottery itself.
#include "base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using namespace ui_widgets;

namespace {
const char* Unit(int kind) { return kind != 0 ? "号皮肤" : "个金币"; }
}  // namespace

void UIEvent::SetKeyCount(const EventArgs& evt) {
    const int count = evt.Int(0);
    Log::Info("已拥有钥匙数为 " + std::to_string(count));
    int i = 0;
    for (engine::GameObject* child : Children(W().keyContent_L))
        if (auto* t = child->GetComponentInChildren<engine::Toggle>(true)) t->SetIsOn(i++ < count);
}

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

void UIEvent::SetLotteryResult(const EventArgs& evt) {
    const int kind = evt.Int(1);
    Log::Info("第 " + std::to_string(evt.Int(0) + 1) + " 号箱子，奖励为 " + std::to_string(evt.Int(2)) + " " +
              Unit(kind));
}
