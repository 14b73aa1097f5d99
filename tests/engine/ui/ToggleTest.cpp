// Toggle and ToggleGroup: exclusive switching, the one on cannot be tapped off, events fired
// once per real change, and the check mark following the value.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFixture.h"

namespace engine {
namespace {

// Builds a row of toggles in one ToggleGroup and checks their states together with the exact
// sequence of change events. Build creates the widgets, lets them join the group and runs one
// frame. Tests then tap or set toggles, and compare States with the expected values and log with
// the expected events. The table-driven cases cover the group's rules, and the remaining tests
// cover changes from code, toggles outside a group and loading from data.
class Toggles : public UiFixture {
protected:
    // Three toggles side by side in one group; the log records (toggle index, new value).
    void Build(bool allowSwitchOff, std::vector<bool> initial) {
        GameObject* g = Node("Group", nullptr, {0, 0}, {600, 200});
        group = g->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        // The order of the calls matters: the value is set before the toggle joins, so that a
        // toggle can join while already on. The listener captures i by value, since the loop
        // variable is gone by the time events fire.
        for (size_t i = 0; i < initial.size(); ++i) {
            Image* img = MakeImage("T" + std::to_string(i), g, {-200.0f + 200.0f * i, 0}, {150, 150});
            Image* mark = MakeImage("Checkmark", img->GetGameObject(), {0, 0}, {80, 80});
            // Taps land on the toggle's centre, where the mark is drawn, so the mark has to let
            // them through to the toggle's own image.
            mark->raycastTarget = false;
            auto* t = img->GetGameObject()->AddComponent<Toggle>();
            t->SetIsOnWithoutNotify(initial[i]);
            t->SetGraphic(mark);
            t->SetGroup(group);
            t->onValueChanged.AddListener([this, i](bool on) { log.push_back({static_cast<int>(i), on}); });
            toggles.push_back(t);
        }
        // Drops whatever was logged while joining, but comes before the frame, so an event from
        // the group's start is kept. That is how the case with none on at start sees {0, true}.
        log.clear();
        Frame();  // Start: the group makes its state valid
    }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (Toggle* t : toggles) s.push_back(t->GetIsOn());
        return s;
    }
    // Must use the same spacing as Build: indices 0, 1 and 2 sit at x = -200, 0 and 200. The group
    // is centred on the origin, so these are also root positions.
    void TapToggle(int i) { Tap({-200.0f + 200.0f * i, 0}); }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> log;
};

// One scenario: the toggles' values before they join, the indices tapped in order, then the final
// states and the events in firing order.
struct GroupCase {
    const char* what;
    bool allowSwitchOff;
    std::vector<bool> initial;
    std::vector<int> taps;
    std::vector<bool> expected;
    std::vector<std::pair<int, bool>> events;
};

class ToggleGroupRules : public Toggles, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ToggleGroupRules, Hold) {
    const GroupCase& c = GetParam();
    Build(c.allowSwitchOff, c.initial);
    for (int i : c.taps) TapToggle(i);
    EXPECT_EQ(States(), c.expected);
    EXPECT_EQ(log, c.events);
}

// Within one switch the toggle going off reports before the one going on. In the chain, tapping 2
// logs {0, false}, {2, true}, and tapping 0 then logs {2, false}, {0, true}. A refused tap logs
// nothing, and when two toggles start on, the one that joined last wins.
INSTANTIATE_TEST_SUITE_P(Cases, ToggleGroupRules,
                         ::testing::Values(GroupCase{"switching one on switches the other off",
                                                     false,
                                                     {true, false, false},
                                                     {1},
                                                     {false, true, false},
                                                     {{0, false}, {1, true}}},
                                           GroupCase{"the one on stays on when tapped",
                                                     false,
                                                     {false, true, false},
                                                     {1, 1},
                                                     {false, true, false},
                                                     {}},
                                           GroupCase{"a chain of switches",
                                                     false,
                                                     {true, false, false},
                                                     {2, 0},
                                                     {true, false, false},
                                                     {{0, false}, {2, true}, {2, false}, {0, true}}},
                                           GroupCase{"with allowSwitchOff the one on can go off",
                                                     true,
                                                     {true, false, false},
                                                     {0},
                                                     {false, false, false},
                                                     {{0, false}}},
                                           GroupCase{"none on at start: the first is switched on",
                                                     false,
                                                     {false, false, false},
                                                     {},
                                                     {true, false, false},
                                                     {{0, true}}},
                                           GroupCase{"a toggle joining while on switches the others off",
                                                     false,
                                                     {true, true, false},
                                                     {},
                                                     {false, true, false},
                                                     {}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Toggles, SetIsOnKeepsTheGroupRuleAndTheMarkFollows) {
    Build(false, {false, true, false});
    toggles[1]->SetIsOn(false);  // the last one on cannot be switched off by code either
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The mark is shown and hidden through the alpha of its state tint, which has to be right at
    // once, without a frame in between.
    EXPECT_EQ(toggles[2]->GetGraphic()->GetStateTint().a, 1.0f);
    EXPECT_EQ(toggles[1]->GetGraphic()->GetStateTint().a, 0.0f);
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // The refused SetIsOn(false) left no entry. The silent switch left none either, neither for
    // toggle 0 going on nor for toggle 2, which it turned off.
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

TEST_F(Toggles, NonInteractableToggleIgnoresTapsAndLoneToggleFlips) {
    Build(false, {true, false, false});
    toggles[1]->SetInteractable(false);
    TapToggle(1);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // Out of the group a toggle flips on every tap.
    toggles[2]->SetGroup(nullptr);
    TapToggle(2);
    TapToggle(2);
    TapToggle(2);
    // Three taps take toggle 2 on, off and on again. Toggle 0 stays on beside it, because the
    // group no longer counts toggle 2.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {2, true}}));
}

TEST_F(Toggles, GroupFromDataIsFoundByName) {
    // Needed before Create can make a "Toggle" by its type name.
    RegisterUiComponents();
    GameObject* g = Node("SoundGroup", nullptr, {0, 300}, {10, 10});
    g->AddComponent<ToggleGroup>();
    GameObject* o = Node("Opt", nullptr, {0, 0}, {100, 100});
    auto c = ComponentRegistry::Instance().Create("Toggle");
    LoadContext context;
    // Load runs while the toggle is not yet on any object, so the group is known only by name at
    // this point. GetGroup must return the real group right after AddComponent, with no frame run.
    c->Load(*ParseJson(R"({"isOn":true,"group":"SoundGroup","interactable":false})"), context);
    auto* t = static_cast<Toggle*>(o->AddComponent(std::move(c)));
    EXPECT_EQ(t->GetGroup(), g->GetComponent<ToggleGroup>());
    // Being non-interactable blocks taps but does not stop the loaded value from applying.
    EXPECT_TRUE(t->GetIsOn());
    EXPECT_FALSE(t->IsInteractable());
}

}  // namespace
}  // namespace engine
