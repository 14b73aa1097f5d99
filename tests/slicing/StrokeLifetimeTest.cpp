// When a stroke in progress is dropped instead of cut: the gate closing under a held pointer, the game
// building a level, and a press that a UI widget takes.
#include "SliceHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace slicing_test {
namespace {

enum class Drop { NotPlaying, NoSlicesLeft, LevelBuilt };
class DroppedStroke : public SliceScene, public ::testing::WithParamInterface<Drop> {};

// Held across the drop, released later with the gate open again: the old stroke must not cut.
TEST_P(DroppedStroke, CutsNothingWhenThePointerGoesUpLater) {
    Plank("Board", {0, 0});
    Frame();
    for (auto type : {CleavixController::SliceType::Linear, CleavixController::SliceType::Complex}) {
        controller->sliceType = type;
        Pointer(InputEvent::Type::Down, {0, 2});
        Frame();
        Pointer(InputEvent::Type::Move, {0, -2});
        Frame();
        ASSERT_TRUE(controller->IsMouseDown());
        switch (GetParam()) {
            case Drop::NotPlaying:
                hooks->playing = false;
                break;
            case Drop::NoSlicesLeft:
                hooks->slices = 0;
                break;
            case Drop::LevelBuilt:
                controller->CancelStroke();
                break;
        }
        Frame();
        Pointer(InputEvent::Type::Up, {0, -2});
        Frame();
        hooks->playing = true;
        hooks->slices = 3;
        Frame(2);
        EXPECT_EQ(Planks().size(), 1u);
        EXPECT_FALSE(controller->IsMouseDown());
    }
    EXPECT_TRUE(hooks->calls.empty());
}

std::string DropName(const ::testing::TestParamInfo<Drop>& info) {
    static const char* const names[] = {"NotPlaying", "NoSlicesLeft", "LevelBuilt"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedStroke,
                         ::testing::Values(Drop::NotPlaying, Drop::NoSlicesLeft, Drop::LevelBuilt), DropName);

TEST_F(SliceScene, APressOnAWidgetNeverStartsAStroke) {
    InstallEventSystem(scene);
    GameObject* canvas = scene.CreateObject("UI_Canvas");
    canvas->AddComponent<Canvas>();
    // A button over world x -1..1, y 1..3 (canvas px about the centre, y up).
    GameObject* button = scene.CreateObject("button", canvas);
    button->transform.SetLocalPosition({0, 200, 0});
    button->AddComponent<RectTransform>()->size = {200, 200};
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    Plank("Board", {0, 0});
    Frame();

    for (auto type : {CleavixController::SliceType::Linear, CleavixController::SliceType::Complex}) {
        controller->sliceType = type;
        Swipe({0, 2}, {0, -2});
        EXPECT_EQ(Planks().size(), 1u) << "pressed on the button";
        EXPECT_FALSE(controller->IsMouseDown());
    }
    EXPECT_TRUE(hooks->calls.empty());
    // The next press off the widget is the world's again.
    controller->sliceType = CleavixController::SliceType::Linear;
    Swipe({2, 2}, {2, -2});
    EXPECT_EQ(Planks().size(), 2u);
}

}  // namespace
}  // namespace slicing_test
