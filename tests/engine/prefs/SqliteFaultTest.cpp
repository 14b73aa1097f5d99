// I/O faults and kills during saves: an I/O fault at every point of a save cycle, and a process
// killed at random points of a save loop. Whatever happens, the file stays sound and every key
// reads as its old or its new value, and a write that was acknowledged is never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>
#include <variant>
#include <vector>

#include "FaultyVfs.h"
#include "PrefsTestUtil.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using engine::SqlitePrefsStore;
using Value = engine::PrefsStore::Value;
namespace fs = std::filesystem;

// The writes of a won level, each its own transaction as the owners make them.
struct KeyChange {
    const char* key;
    Value before, after;
};
const KeyChange kCycle[] = {
    {"NowLevel", 3, 4},
    {"UnlockedLevel", 3, 4},
    {"StarsList", std::string("3,2,0"), std::string("3,2,3,0")},
    {"StarRewardProgress", 5, 8},
    {"GoldCount", 100, 600},
};

bool Set(SqlitePrefsStore& s, const char* key, const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return s.SetInt(key, *i);
    return s.SetString(key, std::get<std::string>(v));
}

std::optional<Value> Get(SqlitePrefsStore& s, const char* key) {
    switch (s.GetKind(key)) {
        case engine::PrefsStore::Kind::Int:
            return Value(s.GetInt(key));
        case engine::PrefsStore::Kind::String:
            return Value(s.GetString(key));
        default:
            return std::nullopt;
    }
}

class SqliteFaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FaultyVfs::Install(); }
    void TearDown() override { FaultyVfs::Disarm(); }
    TempDir tmp;
    fs::path file = tmp.Path() / "prefs.sqlite";

    void WriteBaseline() {
        std::error_code ec;
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side, ec);
        SqlitePrefsStore s(file);
        ASSERT_TRUE(s.IsPersistent());
        for (const auto& c : kCycle) ASSERT_TRUE(Set(s, c.key, c.before));
    }
    // Runs the cycle with the nth counted call failing; what each write answered.
    std::vector<bool> RunCycle(int n) {
        SqlitePrefsStore s(file);
        EXPECT_TRUE(s.IsPersistent());
        std::vector<bool> acked;
        FaultyVfs::Arm(n);
        for (const auto& c : kCycle) acked.push_back(Set(s, c.key, c.after));
        FaultyVfs::Disarm();
        return acked;
    }
};

TEST_F(SqliteFaultTest, AnIoFaultAtEveryPointOfASaveLosesNothingAcknowledged) {
    WriteBaseline();
    RunCycle(0);
    const int total = FaultyVfs::Calls();
    ASSERT_GT(total, static_cast<int>(std::size(kCycle))) << "every write touches the file";
    std::printf("I/O calls (write, sync, lock) of one save cycle: %d\n", total);
    int reported = 0;
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE("fault at call " + std::to_string(n));
        WriteBaseline();
        LogCapture capture;
        std::optional<QuietLog> quiet(std::in_place);
        std::vector<bool> acked = RunCycle(n);
        const bool failed = FaultyVfs::Failed();
        const FaultyVfs::Call call = FaultyVfs::FailedCall();
        quiet.reset();
        ASSERT_TRUE(failed) << "the sweep reaches every call";

        std::string failedKeys;
        for (size_t k = 0; k < acked.size(); ++k) {
            if (acked[k]) continue;
            failedKeys += std::string(failedKeys.empty() ? "" : ",") + kCycle[k].key;
            EXPECT_TRUE(capture.Contains(std::string("writing \"") + kCycle[k].key + "\" failed"))
                << "a failed write is reported with its key";
        }
        reported += failedKeys.empty() ? 0 : 1;
        EXPECT_EQ(RawDb(file).Text("PRAGMA integrity_check"), "ok");
        SqlitePrefsStore again(file);
        EXPECT_TRUE(again.IsPersistent());
        std::string readBack;
        for (size_t k = 0; k < acked.size(); ++k) {
            const auto& c = kCycle[k];
            const std::optional<Value> v = Get(again, c.key);
            ASSERT_TRUE(v) << c.key << " lost";
            if (acked[k])
                EXPECT_EQ(*v, c.after) << c.key << ": acknowledged, so it must be the new value";
            else
                EXPECT_TRUE(*v == c.before || *v == c.after) << c.key << ": neither old nor new";
            readBack += *v == c.after ? 'N' : 'o';
        }
        // The store takes writes again after the fault.
        EXPECT_TRUE(again.SetInt("GoldCount", 700));
        std::printf("  N=%-3d %-5s failed: %-12s next start reads (old/New) %s\n", n, FaultyVfs::Name(call),
                    failedKeys.empty() ? "-" : failedKeys.c_str(), readBack.c_str());
    }
    EXPECT_GT(reported, 0) << "some faults must reach a caller";
}

// A child saves in a loop and tells the parent each value acknowledged; the parent kills it at a
// random moment. The next start must find the file sound and at least the last acknowledged value.
TEST_F(SqliteFaultTest, KilledAtRandomPointsOfASaveLoop) {
    constexpr int kKills = 50;
    std::mt19937 rng(18);
    int32_t gold = 0, stars = 0;  // as the last start found them
    int64_t acks = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            QuietLog quiet;
            SqlitePrefsStore s(file);
            for (int32_t i = s.GetInt("GoldCount", 0) + 1;; ++i) {
                // Two keys, each written on its own: a kill between them leaves the list behind.
                if (!s.SetInt("GoldCount", i) || !s.SetString("StarsList", std::to_string(i))) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
        std::optional<int32_t> acked;  // the last value whose two writes both returned
        for (int32_t v = 0; read(fds[0], &v, sizeof v) == sizeof v; ++acks) acked = v;
        close(fds[0]);

        EXPECT_EQ(RawDb(file).Text("PRAGMA integrity_check"), "ok");
        SqlitePrefsStore s(file);
        ASSERT_TRUE(s.IsPersistent());
        const int32_t floor = acked ? *acked : gold;
        const int32_t nowGold = s.GetInt("GoldCount", 0);
        const int32_t nowStars = std::stoi(s.GetString("StarsList", "0"));
        EXPECT_GE(nowGold, floor) << "an acknowledged value was lost";
        EXPECT_LE(nowGold, floor + 1) << "only the write in flight may be unacknowledged";
        EXPECT_GE(nowStars, acked ? *acked : stars) << "an acknowledged list was lost";
        EXPECT_LE(nowStars, nowGold) << "the list is written after the integer";
        gold = nowGold;
        stars = nowStars;
    }
    EXPECT_GT(acks, kKills) << "the children got to save";
    std::printf("%d kills in a save loop: %lld writes acknowledged, none lost, file sound after each\n",
                kKills, static_cast<long long>(acks));
}

}  // namespace
