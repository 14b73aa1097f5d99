// The process-wide bus facade, its dispatch log, and the event code table.
#include <gtest/gtest.h>

#include <set>

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"

namespace {

// Checks the static event functions, which all work on one dispatcher shared by the process.
// Handlers and the log switch would therefore leak into later tests, and a handler here may refer
// to locals of a finished test, so TearDown turns the log off and clears the bus. A last test
// checks the spelling and uniqueness of the event codes.
class EventUtilTest : public ::testing::Test {
protected:
    void TearDown() override {
        EventUtil::EnableDispatchLog(false);
        EventUtil::Clear();
    }
};

TEST_F(EventUtilTest, FacadeFrontsOneDispatcher) {
    int gold = -1;
    EventUtil::AddListener(Config::SetGoldCount_Code,
                           EventHandler::Make(this, "gold", [&](const EventArgs& e) { gold = e.Int(0); }));
    EXPECT_TRUE(EventUtil::GetDispatcher().HasListener("SET_GOLD_COUNT"));
    EXPECT_EQ(&EventUtil::GetDispatcher(), &EventUtil::GetDispatcher());
    EventUtil::DispatchEvent(Config::SetGoldCount_Code, {120});
    EXPECT_EQ(gold, 120);
    // Receiver and key identify the handler, so an empty callable is enough to remove it; gold
    // then stays at 120 when 5 is sent.
    EventUtil::RemoveListener(Config::SetGoldCount_Code, EventHandler::Make(this, "gold", {}));
    EventUtil::DispatchEvent(Config::SetGoldCount_Code, {5});
    EXPECT_EQ(gold, 120);
    EXPECT_TRUE(EventUtil::HasListener(Config::SetGoldCount_Code));
    EventUtil::Clear();
    EXPECT_FALSE(EventUtil::HasListener(Config::SetGoldCount_Code));
}

TEST_F(EventUtilTest, DispatchLogIsOffByDefaultAndNamesEveryCall) {
    LogCapture capture;
    // An empty callable can be registered and dispatched to, and the log below counts it as one
    // handler.
    EventUtil::AddListener(Config::InitSound_Code, EventHandler::Make(this, "s", {}));
    EventUtil::DispatchEvent(Config::InitSound_Code, {true});
    EventUtil::DispatchEvent(Config::SetRewardProgress_Code, {0});
    EXPECT_TRUE(capture.Lines().empty());

    EventUtil::EnableDispatchLog(true);
    EventUtil::DispatchEvent(Config::InitSound_Code, {true});
    EventUtil::DispatchEvent(Config::SetRewardProgress_Code, {0});
    EventUtil::DispatchEvent(Config::InitUI_Code);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"event INIT_SOUND [true] -> 1 handler",
                                                         "event SET_REWARD_PROGRESS [0] (no listener)",
                                                         "event INIT_UI none (no listener)"}));
}

TEST(ConfigTest, EventCodesAreDistinctUpperSnakeCase) {
    std::set<std::string_view> seen;
    for (std::string_view code : Config::allEventCodes) {
        EXPECT_TRUE(seen.insert(code).second) << "duplicate " << code;
        // Digits and lower-case letters fail as well; only A to Z and the underscore pass.
        for (char ch : code) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || ch == '_') << code;
    }
    EXPECT_EQ(seen.size(), Config::allEventCodes.size());
}

}  // namespace
