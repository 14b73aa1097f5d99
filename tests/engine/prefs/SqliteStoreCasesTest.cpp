// Store files the game may not or must not write: each is opened by the player's account in a child
// process (another account when the tests run as root), and must come through unchanged.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "PrefsTestUtil.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using engine::SqlitePrefsStore;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// What the store made of the file, as seen inside the child.
struct Seen {
    bool persistent = false;
    bool refused = false;
    bool setAside = false;
    int gold = -1;         // "GoldCount" as loaded, -1 when absent
    bool writeOk = false;  // a write of the run is accepted (in memory or on disk)
    int errorLines = 0;
};

// The account the game runs as: nobody when the tests are root (root writes any file).
uid_t Player() { return geteuid() == 0 ? kNobody : geteuid(); }

Seen OpenAsPlayer(const fs::path& file) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(5);
        Seen seen;
        LogCapture capture;
        QuietLog quiet;
        {
            SqlitePrefsStore s(file);
            seen.persistent = s.IsPersistent();
            seen.refused = s.IsRefused();
            seen.setAside = !s.GetSetAsidePath().empty();
            seen.errorLines = static_cast<int>(capture.Lines().size());
            seen.gold = s.GetInt("GoldCount", -1);
            seen.writeOk = s.SetInt("GoldCount", 99) && s.GetInt("GoldCount") == 99;
        }
        const bool sent = write(fds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
        _exit(sent ? 0 : 6);
    }
    close(fds[1]);
    Seen seen;
    EXPECT_EQ(read(fds[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return seen;
}

void MakeStore(const fs::path& f, int gold) {
    RawDb raw(f);
    raw.Exec("PRAGMA journal_mode=DELETE");
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    raw.Exec("INSERT INTO prefs VALUES('GoldCount', " + std::to_string(gold) + "), ('StarsList', '3,1')");
}

void Own(const fs::path& p, uid_t uid) { EXPECT_EQ(chown(p.c_str(), uid, uid), 0) << p; }

enum class Outcome {
    SetAside,  // moved to .corrupt-*, a fresh file on disk
    Copy,      // left untouched; the run plays on a copy of its values
    Refused,   // another program's file: left untouched, an empty store for the run
    Empty,     // left untouched; nothing usable in it, an empty store for the run
};

struct StoreCase {
    const char* name;
    // Builds the store file in folder dir (owned by root, or the test user); player is the
    // account that then opens it.
    void (*make)(const fs::path& dir, const fs::path& file, uid_t player);
    Outcome outcome;
    int gold;  // "GoldCount" the run starts with
    bool needsRoot = false;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class SqliteStoreCaseTest : public ::testing::TestWithParam<StoreCase> {
protected:
    ~SqliteStoreCaseTest() override { chmod(dir.c_str(), 0700); }  // so the folder can be removed
    TempDir tmp;
    fs::path dir = tmp.Path() / "store";
    fs::path file = dir / "prefs.sqlite";
};

TEST_P(SqliteStoreCaseTest, OpensAsItMustAndLeavesTheFileAloneWhereItMust) {
    const StoreCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "needs a second account";
    chmod(tmp.Path().c_str(), 0711);
    fs::create_directories(dir);
    Own(dir, Player());
    c.make(dir, file, Player());
    const std::string before = ReadAll(file);
    struct stat st0 {};
    ASSERT_EQ(stat(file.c_str(), &st0), 0);

    const Seen seen = OpenAsPlayer(file);
    EXPECT_EQ(seen.gold, c.gold);
    EXPECT_TRUE(seen.writeOk) << "the run must still take changes";
    EXPECT_EQ(seen.errorLines, 1) << "one clear line, then quiet";
    EXPECT_EQ(seen.setAside, c.outcome == Outcome::SetAside);
    EXPECT_EQ(seen.persistent, c.outcome == Outcome::SetAside);
    EXPECT_EQ(seen.refused, c.outcome == Outcome::Refused);
    if (c.outcome == Outcome::SetAside) return;
    struct stat st1 {};
    ASSERT_EQ(stat(file.c_str(), &st1), 0);
    EXPECT_TRUE(ReadAll(file) == before) << "the file was changed";
    EXPECT_EQ(st1.st_mode, st0.st_mode) << "the file's mode was changed";
    EXPECT_EQ(st1.st_uid, st0.st_uid);
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(file.string() + side)) << side;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreCaseTest,
    ::testing::Values(StoreCase{"NotADatabase",
                                [](const fs::path&, const fs::path& f, uid_t p) {
                                    WriteAll(f, std::string(8192, 'z'));
                                    Own(f, p);
                                },
                                Outcome::SetAside, -1},
                      StoreCase{"OwnReadOnlyFile",
                                [](const fs::path&, const fs::path& f, uid_t p) {
                                    MakeStore(f, 40);
                                    Own(f, p);
                                    chmod(f.c_str(), 0400);
                                },
                                Outcome::Copy, 40},
                      StoreCase{"OtherUsersFile",
                                [](const fs::path& d, const fs::path& f, uid_t) {
                                    MakeStore(f, 41);
                                    chmod(f.c_str(), 0644);
                                    Own(d, 0);  // the player may not make its WAL file either
                                    chmod(d.c_str(), 0755);
                                },
                                Outcome::Copy, 41, true},
                      StoreCase{"ReadOnlyFolder",
                                [](const fs::path& d, const fs::path& f, uid_t p) {
                                    MakeStore(f, 42);
                                    Own(f, p);
                                    chmod(d.c_str(), 0555);  // the file is writable, its WAL cannot be made
                                },
                                Outcome::Copy, 42},
                      StoreCase{"DamagedAndNotMovable",
                                [](const fs::path& d, const fs::path& f, uid_t p) {
                                    WriteAll(f, std::string(8192, 'z'));
                                    Own(f, p);
                                    chmod(d.c_str(), 0555);
                                },
                                Outcome::Empty, -1},
                      StoreCase{"ForeignTables",
                                [](const fs::path&, const fs::path& f, uid_t p) {
                                    {
                                        RawDb raw(f);
                                        raw.Exec("PRAGMA journal_mode=DELETE");
                                        raw.Exec("CREATE TABLE contacts(name, phone)");
                                        raw.Exec("INSERT INTO contacts VALUES('a', '1')");
                                    }
                                    Own(f, p);
                                },
                                Outcome::Refused, -1},
                      StoreCase{"ForeignBesidePrefs",
                                [](const fs::path&, const fs::path& f, uid_t p) {
                                    MakeStore(f, 43);
                                    RawDb(f).Exec("CREATE TABLE history(x)");
                                    Own(f, p);
                                },
                                Outcome::Refused, -1},
                      StoreCase{"ForeignTableShape",
                                [](const fs::path&, const fs::path& f, uid_t p) {
                                    {
                                        RawDb raw(f);
                                        raw.Exec("PRAGMA journal_mode=DELETE");
                                        raw.Exec("CREATE TABLE prefs(a, b)");
                                    }
                                    Own(f, p);
                                },
                                Outcome::Refused, -1}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Locked by another process for the whole opening: left as it is, the run starts empty, and the
// next start (lock gone) finds every value.
TEST(SqliteLockedStoreTest, LockedFileIsLeftUntouchedAndReadLater) {
    TempDir tmp;
    const fs::path file = tmp.Path() / "prefs.sqlite";
    MakeStore(file, 44);
    RawDb holder(file);
    holder.Exec("BEGIN EXCLUSIVE");
    holder.Exec("UPDATE prefs SET value = 45 WHERE key = 'GoldCount'");  // takes the write lock
    const std::string before = ReadAll(file);
    {
        LogCapture capture;
        QuietLog quiet;
        SqlitePrefsStore s(file);
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_FALSE(s.IsRefused());
        EXPECT_TRUE(s.GetSetAsidePath().empty());
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(s.SetInt("GoldCount", 7));
    }
    EXPECT_TRUE(ReadAll(file) == before);
    holder.Exec("ROLLBACK");
    SqlitePrefsStore later(file);
    EXPECT_TRUE(later.IsPersistent());
    EXPECT_EQ(later.GetInt("GoldCount"), 44);
}

}  // namespace
