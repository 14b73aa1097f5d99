// The two manager singleton forms: registration, replacement, the quitting guard.
#include <gtest/gtest.h>

#include <memory>

#include "base/ProcessState.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "core/Singleton.h"
#include "engine/scene/Scene.h"

namespace {

// Runs the two singleton bases through minimal classes whose Awake and OnDestroy do nothing but
// call the base's hooks, and the tests call these by hand in place of an engine. Typed tests hold
// the rules both forms share, and the tests after them cover the quitting flag of the guarded
// form. The registered instance is static, so it must be reset around each test. The last test
// dirties several process-wide parts and puts them back with one call.
struct Guarded : GuardedSingleton<Guarded> {
    void Awake() { RegisterInstance(); }
    void OnDestroy() { MarkQuitting(); }
};

// Differs in its destroy hook: it withdraws the instance, where the guarded form marks the whole
// class as quitting.
struct Plain : PlainSingleton<Plain> {
    void Awake() { RegisterInstance(); }
    void OnDestroy() { UnregisterInstance(); }
};

template <class T>
class SingletonFormTest : public ::testing::Test {
protected:
    // Reset on both sides, because the instances are locals of the tests while the registration
    // outlives them.
    void SetUp() override { T::ResetForTests(); }
    void TearDown() override { T::ResetForTests(); }
};

using Forms = ::testing::Types<Guarded, Plain>;
TYPED_TEST_SUITE(SingletonFormTest, Forms);

TYPED_TEST(SingletonFormTest, GetterNeverCreates) {
    // Constructing an object doesn't register it; only Awake does.
    TypeParam unregistered;
    EXPECT_EQ(TypeParam::GetInstance(), nullptr);
}

TYPED_TEST(SingletonFormTest, SecondInstanceReplacesTheFirst) {
    TypeParam a, b;
    a.Awake();
    EXPECT_EQ(TypeParam::GetInstance(), &a);
    b.Awake();
    EXPECT_EQ(TypeParam::GetInstance(), &b);
}

TYPED_TEST(SingletonFormTest, CopyIsNotRegistered) {
    TypeParam a;
    a.Awake();
    {
        TypeParam copy = a;  // a template clone: destroying it must not unregister a
    }
    EXPECT_EQ(TypeParam::GetInstance(), &a);
}

TYPED_TEST(SingletonFormTest, DestroyedInstanceIsNeverHandedOut) {
    auto a = std::make_unique<TypeParam>();
    TypeParam b;
    b.Awake();
    a.reset();  // not the registered one: b stays
    EXPECT_EQ(TypeParam::GetInstance(), &b);
    auto c = std::make_unique<TypeParam>();
    c->Awake();
    // OnDestroy was not called, so destruction alone has to withdraw the pointer, or the getter
    // would return a dangling one.
    c.reset();  // destroyed without its destroy hook
    EXPECT_EQ(TypeParam::GetInstance(), nullptr);
}

class GuardedTest : public ::testing::Test {
protected:
    void SetUp() override { Guarded::ResetForTests(); }
    void TearDown() override { Guarded::ResetForTests(); }
};

TEST_F(GuardedTest, QuittingIsNeverCleared) {
    Guarded a;
    a.Awake();
    a.OnDestroy();
    // a still exists at this point; the flag alone makes the getter answer null.
    EXPECT_EQ(Guarded::GetInstance(), nullptr);
    EXPECT_TRUE(Guarded::IsApplicationQuitting());
    Guarded b;
    b.Awake();  // a late registration during teardown still answers nothing
    EXPECT_EQ(Guarded::GetInstance(), nullptr);
    Guarded::ResetForTests();
    b.Awake();
    EXPECT_EQ(Guarded::GetInstance(), &b);
}

TEST_F(GuardedTest, QuittingIsPerClass) {
    // The base is a template over the class, so Other has its own flag and instance. The fixture
    // resets only Guarded, hence the explicit resets of Other at both ends.
    struct Other : GuardedSingleton<Other> {
        void Awake() { RegisterInstance(); }
        void OnDestroy() { MarkQuitting(); }
    };
    Other::ResetForTests();
    Guarded g;
    g.Awake();
    Other o;
    o.Awake();
    o.OnDestroy();
    EXPECT_EQ(Other::GetInstance(), nullptr);
    EXPECT_EQ(Guarded::GetInstance(), &g);
    Other::ResetForTests();
}

TEST(PlainTest, KeepsAnsweringWhileOthersShutDown) {
    Plain::ResetForTests();
    Plain p;
    p.Awake();
    Guarded g;
    g.Awake();
    g.OnDestroy();
    EXPECT_EQ(Plain::GetInstance(), &p);
    Guarded::ResetForTests();
    Plain::ResetForTests();
}

}  // namespace

namespace {

// Needed only as a component to pass as the owner of a start-up entry.
struct Owner : engine::ComponentT<Owner> {
    static constexpr std::string_view kTypeName = "Owner";
};

// What stays process-wide goes back with one call: a quit guarded instance answers again, and the bus
// and the start-up table are empty.
TEST(ProcessStateReset, PutsEveryProcessWidePartBack) {
    engine::Scene scene;
    Owner* owner = scene.CreateObject("owner")->AddComponent<Owner>();
    {
        // The object is gone at the end of this block, but the quitting flag it set remains.
        Guarded quit;
        quit.Awake();
        quit.OnDestroy();
    }
    Plain plain;
    plain.Awake();
    EventUtil::AddListener("X", EventHandler::Make(&plain, "x", [](const EventArgs&) {}));
    GameStartup::Register(GameStartup::GoldInit, "gold", owner, [] {});
    // Makes sure there is something to undo, so the checks after the reset can't pass on untouched
    // state.
    ASSERT_TRUE(Guarded::IsApplicationQuitting());
    ASSERT_EQ(GameStartup::GetEntries().size(), 1u);

    ProcessState::Reset();
    EXPECT_FALSE(Guarded::IsApplicationQuitting());
    EXPECT_EQ(Plain::GetInstance(), nullptr);
    EXPECT_FALSE(EventUtil::HasListener("X"));
    EXPECT_TRUE(GameStartup::GetEntries().empty());
    Guarded again;
    again.Awake();
    EXPECT_EQ(Guarded::GetInstance(), &again);
    // Withdraws the last registration too, so later tests start from nothing.
    ProcessState::Reset();
}

}  // namespace
