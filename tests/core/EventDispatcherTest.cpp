// Event dispatcher rules: duplicates, removal of the last equal handler, entries that outlive
// their handlers, dispatch snapshots, nesting, failing handlers, absent arguments.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/EventDispatcher.h"

namespace {

// Handlers append one line to this file-wide list when called, and most tests compare the whole
// list with the expected order. The fixture supplies a bus, two receivers and a shorthand for
// binding them, and empties the list before each test. Plain sequences of adding, removing,
// dispatching and clearing are written as data and replayed by one parameterised test. The
// separate tests after it cover what such a script can't express, such as handlers that change the
// bus while it is dispatching, throw, or outlive their receiver.
std::vector<std::string> calls;  // what the handlers saw, in order

// Each log line joins receiver, method and event type, so "r1.A:X" alone shows who was called,
// through which method and for which code.
struct Receiver {
    std::string name;
    void OnA(const EventArgs& e) { calls.push_back(name + ".A:" + e.type); }
    void OnB(const EventArgs& e) { calls.push_back(name + ".B:" + e.type); }
};

// A receiver with a lifetime token, as engine objects have.
struct TrackedReceiver {
    // The receiver holds the owning pointer and hands out only a weak one, so the token expires
    // when the receiver is destroyed. A copy of the receiver would share the token and keep it
    // alive.
    std::shared_ptr<char> token = std::make_shared<char>(0);
    std::weak_ptr<const void> GetLifeToken() const { return token; }
    void OnA(const EventArgs&) { calls.push_back("tracked"); }
};

// Only 32-bit ints and bools are event arguments; other kinds must be converted on purpose.
static_assert(std::is_constructible_v<EventValue, int32_t> && std::is_constructible_v<EventValue, bool>);
// Without this, passing something like a container's size would narrow silently to 32 bits instead
// of failing to compile.
static_assert(!std::is_constructible_v<EventValue, std::size_t> &&
              !std::is_constructible_v<EventValue, int64_t>);
// A pointer converts implicitly to bool and a float to int, so a string or a fraction could
// otherwise slip in as the wrong kind of value.
static_assert(!std::is_constructible_v<EventValue, const char*> &&
              !std::is_constructible_v<EventValue, float>);

class EventDispatcherTest : public ::testing::Test {
protected:
    // The list lives outside the fixture, so a fresh fixture object alone would not empty it.
    void SetUp() override { calls.clear(); }

    // The id needs two characters: '1' picks r1 and anything else r2, then 'A' picks OnA and
    // anything else OnB, so "2B" is r2.OnB. Each call builds a new handler, which means that
    // removing with H relies on handler equality, not on keeping the object that was added.
    EventHandler H(const std::string& id) {
        Receiver* r = id[0] == '1' ? &r1 : &r2;
        return id[1] == 'A' ? EventHandler::Bind(r, &Receiver::OnA) : EventHandler::Bind(r, &Receiver::OnB);
    }

    Receiver r1{"r1"};
    Receiver r2{"r2"};
    // Declared after the receivers and so destroyed before them, while the pointers in its
    // handlers are still valid.
    EventDispatcher bus;
};

// One step of a scripted session: add/remove a handler ("1A" = receiver 1, method A), dispatch, clear.
struct Op {
    // Dispatch ignores the handler field, and Clear ignores both strings.
    enum Kind { Add, Remove, Dispatch, Clear } kind;
    std::string code;
    std::string handler;
};

// expectedCalls is the complete log of the script, while hasListener is checked once, after the
// last step. An empty hasListener checks nothing about entries.
struct ScriptCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::string> expectedCalls;
    std::vector<std::pair<std::string, bool>> hasListener;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class EventDispatcherScript : public EventDispatcherTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(EventDispatcherScript, CallsAndEntriesMatch) {
    const ScriptCase& c = GetParam();
    for (const Op& op : c.ops) {
        switch (op.kind) {
            case Op::Add:
                bus.AddListener(op.code, H(op.handler));
                break;
            case Op::Remove:
                bus.RemoveListener(op.code, H(op.handler));
                break;
            case Op::Dispatch:
                // The argument is fixed because the receivers log only the type; argument passing
                // has its own tests.
                bus.DispatchEvent(op.code, {EventValue(1)});
                break;
            case Op::Clear:
                bus.Clear();
                break;
        }
    }
    EXPECT_EQ(calls, c.expectedCalls);
    for (const auto& [code, has] : c.hasListener) EXPECT_EQ(bus.HasListener(code), has) << code;
}

// Each script ends with this step, so handlers added under "Y" or "x" must stay silent.
const Op D{Op::Dispatch, "X", ""};

// The expected order shows which copy a removal takes. With 1A, 1B, 1A registered, removing the
// last 1A leaves A then B, whereas removing the first would log B then A.
// EntryStaysAfterLastRemoval also removes once more from an already empty list, and HasListener
// still answers true: it reports the entry for the code, not whether a handler is left in it.
INSTANTIATE_TEST_SUITE_P(
    Rules, EventDispatcherScript,
    ::testing::Values(
        ScriptCase{"CallsInOrderOfAddition",
                   {{Op::Add, "X", "2A"}, {Op::Add, "X", "1B"}, {Op::Add, "X", "1A"}, D},
                   {"r2.A:X", "r1.B:X", "r1.A:X"},
                   {{"X", true}}},
        ScriptCase{"DuplicateIsCalledTwice",
                   {{Op::Add, "X", "1A"}, {Op::Add, "X", "1A"}, D},
                   {"r1.A:X", "r1.A:X"},
                   {}},
        ScriptCase{"OneRemoveLeavesOneCopy",
                   {{Op::Add, "X", "1A"}, {Op::Add, "X", "1A"}, {Op::Remove, "X", "1A"}, D},
                   {"r1.A:X"},
                   {}},
        ScriptCase{
            "RemoveTakesTheLastEqualHandler",
            {{Op::Add, "X", "1A"}, {Op::Add, "X", "1B"}, {Op::Add, "X", "1A"}, {Op::Remove, "X", "1A"}, D},
            {"r1.A:X", "r1.B:X"},
            {}},
        ScriptCase{"RemoveNeedsSameReceiverAndMethod",
                   {{Op::Add, "X", "1A"}, {Op::Remove, "X", "2A"}, {Op::Remove, "X", "1B"}, D},
                   {"r1.A:X"},
                   {}},
        ScriptCase{"RemoveFromUnknownCodeMakesNoEntry",
                   {{Op::Add, "X", "1A"}, {Op::Remove, "Y", "1A"}, D},
                   {"r1.A:X"},
                   {{"Y", false}}},
        ScriptCase{"EntryStaysAfterLastRemoval",
                   {{Op::Add, "X", "1A"}, {Op::Remove, "X", "1A"}, {Op::Remove, "X", "1A"}, D},
                   {},
                   {{"X", true}}},
        ScriptCase{"OtherCodesAreNotCalled",
                   {{Op::Add, "X", "1A"}, {Op::Add, "Y", "1B"}, D},
                   {"r1.A:X"},
                   {{"X", true}, {"Y", true}, {"Z", false}}},
        ScriptCase{"CodesAreCaseSensitive", {{Op::Add, "x", "1A"}, D}, {}, {{"X", false}, {"x", true}}},
        ScriptCase{"ClearDropsEveryEntry",
                   {{Op::Add, "X", "1A"}, {Op::Add, "Y", "1A"}, {Op::Clear, "", ""}, D},
                   {},
                   {{"X", false}, {"Y", false}}},
        ScriptCase{"AddAfterClearStartsOver",
                   {{Op::Add, "X", "1A"}, {Op::Clear, "", ""}, {Op::Add, "X", "2B"}, D},
                   {"r2.B:X"},
                   {{"X", true}}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, HandlerEquality) {
    // The plus sign turns each captureless lambda into a plain function pointer, so free functions
    // are compared by address.
    static auto freeA = +[](const EventArgs&) {};
    static auto freeB = +[](const EventArgs&) {};
    int owner1 = 0, owner2 = 0;
    EXPECT_EQ(H("1A"), H("1A"));
    EXPECT_FALSE(H("1A") == H("2A"));
    EXPECT_FALSE(H("1A") == H("1B"));
    EXPECT_EQ(EventHandler::Bind(freeA), EventHandler::Bind(freeA));
    EXPECT_FALSE(EventHandler::Bind(freeA) == EventHandler::Bind(freeB));
    // Keyed handlers compare by receiver and key, never by the callable.
    EXPECT_EQ(EventHandler::Make(&owner1, "k", [](const EventArgs&) {}),
              EventHandler::Make(&owner1, "k", [](const EventArgs&) {}));
    // Empty callables are enough here, as comparing handlers doesn't invoke them.
    EXPECT_FALSE(EventHandler::Make(&owner1, "k", {}) == EventHandler::Make(&owner2, "k", {}));
    EXPECT_FALSE(EventHandler::Make(&owner1, "k", {}) == EventHandler::Make(&owner1, "j", {}));
    // Same receiver and a key spelled like the method, yet a keyed handler doesn't equal one bound
    // to a member function.
    EXPECT_FALSE(EventHandler::Make(&r1, "OnA", {}) == H("1A"));
}

TEST_F(EventDispatcherTest, EmptyArgumentListArrivesAbsent) {
    std::vector<EventArgs> seen;
    // Stores copies of the records, so they can be examined after the dispatches have returned.
    bus.AddListener("X", EventHandler::Make(this, "rec", [&](const EventArgs& e) { seen.push_back(e); }));
    bus.DispatchEvent("X");
    // An explicitly empty list must look the same to the handler as leaving the arguments out: no
    // value, rather than an empty vector.
    bus.DispatchEvent("X", {});
    bus.DispatchEvent("X", {7, true, -3});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].args.has_value());
    EXPECT_FALSE(seen[1].args.has_value());
    ASSERT_TRUE(seen[2].args.has_value());
    EXPECT_EQ(seen[2].type, "X");
    EXPECT_EQ(*seen[2].args, (std::vector<EventValue>{7, true, -3}));
    EXPECT_EQ(seen[2].Int(0), 7);
    EXPECT_TRUE(seen[2].Bool(1));
    // The kind survives the trip: -3 arrives as an int, while true stays a bool and isn't taken
    // for 1.
    EXPECT_TRUE(seen[2].At(2).IsInt());
    EXPECT_FALSE(seen[2].At(1).IsInt());
}

TEST_F(EventDispatcherTest, AllHandlersShareOneRecord) {
    std::vector<const EventArgs*> seen;
    // Keeps only addresses, which are compared later but not dereferenced, since the record need
    // not outlive its dispatch.
    auto rec = [&](const EventArgs& e) { seen.push_back(&e); };
    bus.AddListener("X", EventHandler::Make(this, "a", rec));
    bus.AddListener("X", EventHandler::Make(this, "b", rec));
    bus.DispatchEvent("X", {1});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(EventDispatcherTest, UnknownCodeDoesNothingAndMakesNoEntry) {
    int observed = 0, count = 0;
    // The observer is told about a dispatch even when nobody listens. count starts at 0, so the -1
    // checked below can only have come from this call, and it sets an unknown code apart from a
    // handler count.
    bus.SetDispatchObserver([&](std::string_view, const std::vector<EventValue>&, int n) {
        ++observed;
        count = n;
    });
    bus.DispatchEvent("SET_REWARD_PROGRESS", {0});
    EXPECT_FALSE(bus.HasListener("SET_REWARD_PROGRESS"));
    // Looks at the table itself, as a lookup that inserts missing keys would leave an entry
    // behind.
    EXPECT_TRUE(bus.dic.empty());
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(count, -1);
}

TEST_F(EventDispatcherTest, RemovalDuringDispatchTakesEffectNextTime) {
    // The remover runs first and takes 1A out before its turn, yet 1A is still called in this
    // round. In the second round it removes again with nothing to match, which must do no harm.
    bus.AddListener("X", EventHandler::Make(this, "remover", [&](const EventArgs&) {
                        calls.push_back("remover");
                        bus.RemoveListener("X", H("1A"));
                    }));
    bus.AddListener("X", H("1A"));
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "r1.A:X"}));
    calls.clear();
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

TEST_F(EventDispatcherTest, AdditionDuringDispatchTakesEffectNextTime) {
    bool added = false;
    bus.AddListener("X", EventHandler::Make(this, "adder", [&](const EventArgs&) {
                        calls.push_back("adder");
                        // The flag keeps the second dispatch from adding another copy of 2B.
                        if (!added) bus.AddListener("X", H("2B"));
                        added = true;
                    }));
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    calls.clear();
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "r2.B:X"}));
}

TEST_F(EventDispatcherTest, ClearDuringDispatchFinishesTheSnapshot) {
    bus.AddListener("X", EventHandler::Make(this, "clearer", [&](const EventArgs&) {
                        calls.push_back("clearer");
                        bus.Clear();  // destroys the listener being invoked
                    }));
    bus.AddListener("X", H("1A"));
    bus.DispatchEvent("X");
    // 1A is called although its entry was already gone, and afterwards the code is unknown to the
    // bus.
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer", "r1.A:X"}));
    EXPECT_FALSE(bus.HasListener("X"));
}

TEST_F(EventDispatcherTest, NestedDispatchRunsToItsEndFirst) {
    bus.AddListener("X", EventHandler::Make(this, "outer", [&](const EventArgs& e) {
                        calls.push_back("outer1:" + e.type);
                        // Both Y handlers finish inside this call, before r1 gets its turn for X.
                        // The line logged after it reads type and argument again, so the outer
                        // record must still hold X and 1, not the nested Y and 2.
                        bus.DispatchEvent("Y", {2});
                        calls.push_back("outer1-after:" + e.type + ":" + std::to_string(e.Int(0)));
                    }));
    bus.AddListener("X", H("1A"));
    bus.AddListener("Y", H("2B"));
    bus.AddListener("Y", EventHandler::Make(this, "inner", [&](const EventArgs& e) {
                        calls.push_back("inner:" + std::to_string(e.Int(0)));
                    }));
    bus.DispatchEvent("X", {1});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"outer1:X", "r2.B:Y", "inner:2", "outer1-after:X:1", "r1.A:X"}));
}

TEST_F(EventDispatcherTest, ThrowingHandlerEndsTheDispatchAndReachesThePublisher) {
    bool fail = true;
    bus.AddListener("X", H("1A"));
    bus.AddListener("X", EventHandler::Make(this, "thrower", [&](const EventArgs&) {
                        // fail is captured by reference, so clearing it later changes the
                        // registered handler without adding it again.
                        if (fail) throw std::runtime_error("handler failed");
                    }));
    bus.AddListener("X", H("2A"));
    EXPECT_THROW(bus.DispatchEvent("X"), std::runtime_error);
    // 2A comes after the thrower and is not reached; once the thrower stops failing, the same list
    // runs to its end.
    EXPECT_EQ(calls, (std::vector<std::string>{"r1.A:X"}));
    // The bus itself is unharmed.
    calls.clear();
    fail = false;
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"r1.A:X", "r2.A:X"}));
}

TEST_F(EventDispatcherTest, DestroyedReceiverIsNeverCalled) {
    auto tracked = std::make_unique<TrackedReceiver>();
    EventHandler h = EventHandler::Bind(tracked.get(), &TrackedReceiver::OnA);
    bus.AddListener("X", h);
    bus.AddListener("X", H("1A"));
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"tracked", "r1.A:X"}));
    tracked.reset();
    calls.clear();
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"r1.A:X"}));
    // The test's own copy h reports expiry too, as it follows the receiver's token and not the
    // bus.
    EXPECT_TRUE(h.IsExpired());
    auto token = std::make_shared<char>(0);
    // The fixture stays alive here, so only the token passed in can silence this handler. It is
    // called directly, which shows that the expiry check belongs to the handler itself and not to
    // the dispatcher.
    EventHandler keyed = EventHandler::Make(
        this, "keyed", [](const EventArgs&) { calls.push_back("keyed"); }, token);
    keyed(EventArgs("X"));
    token.reset();
    keyed(EventArgs("X"));
    EXPECT_EQ(calls, (std::vector<std::string>{"r1.A:X", "keyed"}));
    bus.AddListener("Y", H("1A"));  // unrelated code keeps the stale one until X's list changes
    bus.RemoveListener("X", H("2A"));
    // 2A was never added under X, so the call above matches nothing, but by now the expired
    // handler has been dropped and only 1A remains.
    EXPECT_EQ(bus.dic.at("X").eventHandler.size(), 1u);
}

TEST_F(EventDispatcherTest, ConstMemberFunctionsBind) {
    struct Viewer {
        mutable int seen = 0;
        void Show(const EventArgs& e) const { seen += e.Int(0); }
    } viewer;
    bus.AddListener("X", EventHandler::Bind(&viewer, &Viewer::Show));
    bus.DispatchEvent("X", {5});
    // A second Bind of the same object and const method must equal the first. If it didn't, the
    // next dispatch would raise seen from 5 to 10.
    bus.RemoveListener("X", EventHandler::Bind(&viewer, &Viewer::Show));
    bus.DispatchEvent("X", {5});
    EXPECT_EQ(viewer.seen, 5);
}

TEST_F(EventDispatcherTest, InheritedHandlerBindsThroughTheDerivedReceiver) {
    struct Derived : Receiver {};
    Derived d;
    d.name = "d";
    // OnA is declared in Receiver, so &Derived::OnA and &Receiver::OnA are the same member
    // pointer, and the removal below, spelled the other way, still matches.
    bus.AddListener("X", EventHandler::Bind(&d, &Derived::OnA));
    bus.DispatchEvent("X");
    bus.RemoveListener("X", EventHandler::Bind(&d, &Receiver::OnA));
    bus.DispatchEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"d.A:X"}));
}

}  // namespace
