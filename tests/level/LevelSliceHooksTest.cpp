// The level side of the slicing hooks: the first cut starts the lead and its fail timer once,
// straight cuts spend the budget, and the hooks are installed only while their component lives.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/LeadControl.h"
#include "level/LevelManager.h"
#include "level/LevelSliceHooks.h"
#include "level/SliceCountManager.h"

namespace {
class LevelSliceHooksTest : public LevelFixture {};

TEST_F(LevelSliceHooksTest, FirstCutStartsTheLeadOnceAndEachChargeSpendsOneSlice) {
    Start();
    PlayLevel(18);
    LevelSliceHooks hooks;
    EXPECT_EQ(hooks.GetSliceCount(), 4);
    auto* lead = Lead()->GetComponent<LeadControl>();
    ASSERT_NE(lead, nullptr);
    EXPECT_TRUE(hooks.StartLeadIfIdle());
    EXPECT_TRUE(lead->isStartMove);
    EXPECT_TRUE(lead->IsFailTimerRunning());
    EXPECT_FALSE(hooks.StartLeadIfIdle());  // later cuts leave the walk and the timer alone
    hooks.SubSliceCount();
    hooks.SubSliceCount();
    EXPECT_EQ(hooks.GetSliceCount(), 2);
    EXPECT_EQ(Count("SET_SLICE_COUNT"), 3u);  // the refill and two charges

    // A rebuilt level has a new, idle lead: its first cut starts it again.
    LevelManager::GetInstance()->ResetLevel();
    Frames(1);
    EXPECT_EQ(hooks.GetSliceCount(), 4);
    EXPECT_TRUE(hooks.StartLeadIfIdle());
}

TEST_F(LevelSliceHooksTest, WithoutALevelNothingMayBeCutOrStarted) {
    Start();
    LevelSliceHooks hooks;
    EXPECT_FALSE(hooks.StartLeadIfIdle());  // no lead yet
    ResetSingletons();
    EXPECT_EQ(hooks.GetSliceCount(), 0);
    hooks.SubSliceCount();  // no budget manager: nothing happens
    hooks.ShowScissor({0, 0}, {1, 1}, 0);
}

TEST_F(LevelSliceHooksTest, InstalledWhileTheComponentExists) {
    Start();
    auto obj = std::make_unique<engine::GameObject>("hooks");
    LevelSliceHooks* hooks = obj->AddComponent<LevelSliceHooks>();
    engine::GameObject* raw = obj.get();
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    roots.push_back(std::move(obj));
    scene->AddRoots(std::move(roots));
    EXPECT_EQ(&SliceGameHooks::Of(scene.get()), hooks);
    scene->Destroy(raw);
    Frames(1);
    EXPECT_NE(&SliceGameHooks::Of(scene.get()), static_cast<SliceGameHooks*>(hooks));
    EXPECT_EQ(SliceGameHooks::Of(scene.get()).GetSliceCount(), 1);  // the kit's defaults again
}
}  // namespace
