// The SQLite store on disk: storage kinds, damaged files, file modes, durability, user folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "PrefsTestUtil.h"
#include "base/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/prefs/UserPaths.h"

namespace {

using engine::SqlitePrefsStore;
using Kind = engine::PrefsStore::Kind;
namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& p) {
    // Zero-initialised, so after a failed stat the function returns 0 and the caller's mode
    // comparison fails too.
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    // Drops the file type bits, leaving the permissions to compare with values such as 0600.
    return st.st_mode & 0777;
}

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    TempDir tmp;
    // Must stay below tmp, whose path its initialiser reads. Nothing exists at this path until a
    // test creates it.
    fs::path file = tmp.Path() / "prefs.sqlite";
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopenWithTheirSqlTypes) {
    {
        // The inner block closes this store, so the reads below come from a second opening of the
        // file.
        SqlitePrefsStore s(file);
        EXPECT_TRUE(s.IsPersistent());
        s.SetInt("UnlockGold", 1500);
        s.SetString("StarsList", "3,2,1,0");
        s.SetString("digits", "12");
    }
    SqlitePrefsStore s(file);
    EXPECT_EQ(s.GetInt("UnlockGold"), 1500);
    EXPECT_EQ(s.GetString("StarsList"), "3,2,1,0");
    RawDb raw(file);
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key='UnlockGold'"), "integer");
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key='StarsList'"), "text");
    // A value column with integer or numeric affinity would have turned the text 12 into an
    // integer on insert.
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key='digits'"), "text");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE type='table'"), "1");
}

TEST_F(SqlitePrefsStoreTest, ForeignValueKindsAreDetected) {
    { SqlitePrefsStore s(file); }
    {
        RawDb raw(file);
        // Written past the store, since SetInt and SetString cannot produce these kinds. The wide
        // value is above INT32_MAX (2147483647), while -2147483648 is exactly INT32_MIN and so
        // must still count as Int.
        raw.Exec(
            "INSERT INTO prefs VALUES('real', 1.5), ('blob', x'0102'), ('wide', 1099511627776), ('neg', "
            "-2147483648)");
    }
    SqlitePrefsStore s(file);
    EXPECT_EQ(s.GetKind("real"), Kind::Other);
    EXPECT_EQ(s.GetKind("blob"), Kind::Other);
    EXPECT_EQ(s.GetKind("wide"), Kind::Other);  // does not fit 32 bits
    EXPECT_EQ(s.GetKind("neg"), Kind::Int);
    // Starts after the GetKind calls, so the two lines expected below belong to the two failed
    // reads.
    LogCapture capture;
    QuietLog quiet;
    EXPECT_EQ(s.GetInt("wide", 7), 7);
    EXPECT_EQ(s.GetString("blob", "d"), "d");
    EXPECT_EQ(capture.Lines().size(), 2u);
}

struct DamagedCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything; the path
    // comes in as the argument.
    void (*make)(const fs::path& file);
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SqliteDamagedFileTest : public SqlitePrefsStoreTest,
                              public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SqliteDamagedFileTest, IsSetAsideAndAFreshStoreIsUsed) {
    GetParam().make(file);
    // Taken before the store opens the file, to compare byte for byte with the copy that was set
    // aside.
    const std::string original = ReadAll(file);
    LogCapture capture;
    // Held in an optional so that log output can be turned back on before the checks, while the
    // store stays open.
    std::optional<QuietLog> quiet(std::in_place);
    std::optional<SqlitePrefsStore> s(std::in_place, file);
    quiet.reset();
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_TRUE(capture.Contains("damaged"));
    ASSERT_FALSE(s->GetSetAsidePath().empty());
    EXPECT_NE(s->GetSetAsidePath().filename().string().find("prefs.sqlite.corrupt-"), std::string::npos);
    // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
    EXPECT_TRUE(ReadAll(s->GetSetAsidePath()) == original)
        << "the damaged file was changed before it was set aside";
    EXPECT_FALSE(s->HasKey("GoldCount"));
    ASSERT_TRUE(s->SetInt("GoldCount", 77));
    // Closes the fresh store so that the next opening reads it from disk. That opening must find a
    // sound file and set nothing aside.
    s.reset();
    SqlitePrefsStore again(file);
    EXPECT_TRUE(again.GetSetAsidePath().empty());
    EXPECT_EQ(again.GetInt("GoldCount"), 77);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteDamagedFileTest,
    ::testing::Values(
        DamagedCase{"NotADatabase", [](const fs::path& f) { WriteAll(f, std::string(8192, 'z')); }},
        DamagedCase{"TruncatedDatabase",
                    [](const fs::path& f) {
                        {
                            RawDb raw(f);
                            // Without a WAL the content is in the main file once the connection
                            // closes, and that is the one file the case reads and cuts.
                            raw.Exec("PRAGMA journal_mode=DELETE");
                            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
                            raw.Exec("CREATE TABLE pad(x)");
                            // Three blobs of 2000 bytes spread the table over more than one page.
                            // Cutting the file in half then removes whole pages, while the header
                            // at the start still describes the full database.
                            raw.Exec(
                                "INSERT INTO pad SELECT zeroblob(2000) FROM (SELECT 1 UNION SELECT 2 UNION "
                                "SELECT 3)");
                        }
                        std::string bytes = ReadAll(f);
                        WriteAll(f, bytes.substr(0, bytes.size() / 2));
                    }},
        DamagedCase{"ScrambledPages",
                    [](const fs::path& f) {
                        {
                            RawDb raw(f);
                            raw.Exec("PRAGMA journal_mode=DELETE");
                            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
                            raw.Exec("INSERT INTO prefs VALUES('GoldCount', 5)");
                        }
                        std::string bytes = ReadAll(f);
                        // Overwrites every seventh byte from offset 4104 on: 4104, 4111, 4118 and
                        // so forth. With SQLite's default 4096-byte pages the first page, which
                        // holds the header and the schema, stays intact, so the file still looks
                        // like a database and the damage lies in the later pages.
                        for (size_t i = 4096 + 8; i < bytes.size(); i += 7)
                            bytes[i] = static_cast<char>(0xA5);
                        WriteAll(f, bytes);
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, FolderThatIsInTheWayIsNeverMoved) {
    // Makes a folder at the store's own path, so SQLite cannot open it as a file. The store must
    // fall back to memory rather than rename the folder as it does a damaged file.
    fs::create_directories(file);
    LogCapture capture;
    QuietLog quiet;
    SqlitePrefsStore s(file);
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(s.GetSetAsidePath().empty());
    EXPECT_TRUE(capture.Contains("this run only"));
    // Still a working store for the run.
    EXPECT_TRUE(s.SetInt("GoldCount", 3));
    EXPECT_EQ(s.GetInt("GoldCount"), 3);
}

TEST_F(SqlitePrefsStoreTest, LockedFileIsLeftAlone) {
    RawDb holder(file);
    holder.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    holder.Exec("INSERT INTO prefs VALUES('GoldCount', 5)");
    // In rollback journal mode an exclusive transaction keeps other connections from reading as
    // well as writing. The store cannot look inside the file, and must not take that for damage.
    holder.Exec("BEGIN EXCLUSIVE");
    LogCapture capture;
    QuietLog quiet;
    SqlitePrefsStore s(file);
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_TRUE(s.GetSetAsidePath().empty());
    // Releases the lock; the second store must then find the original value on disk.
    holder.Exec("COMMIT");
    SqlitePrefsStore later(file);
    EXPECT_TRUE(later.IsPersistent());
    EXPECT_EQ(later.GetInt("GoldCount"), 5);
}

TEST_F(SqlitePrefsStoreTest, FilesAndNewFoldersArePrivate) {
    const mode_t old = umask(0);  // prove the modes do not come from the caller's umask
    // Two missing levels, so the mode is checked on the intermediate folder as well as on the last
    // one.
    const fs::path nested = tmp.Path() / "a" / "b" / "prefs.sqlite";
    {
        SqlitePrefsStore s(nested);
        ASSERT_TRUE(s.IsPersistent());
        s.SetInt("NowLevel", 2);
        EXPECT_EQ(ModeOf(nested), 0600u);
        EXPECT_EQ(ModeOf(nested.string() + "-wal"), 0600u);
        EXPECT_EQ(ModeOf(tmp.Path() / "a"), 0700u);
        EXPECT_EQ(ModeOf(tmp.Path() / "a" / "b"), 0700u);
    }
    // A file that exists keeps the mode it was given.
    WriteAll(file, "");
    // Needed because the umask is 0 here: the stream would have created the file as 0666. An empty
    // file is a valid empty database to SQLite, so the store can use it.
    chmod(file.c_str(), 0644);
    {
        SqlitePrefsStore s(file);
        EXPECT_TRUE(s.IsPersistent());
    }
    EXPECT_EQ(ModeOf(file), 0644u);
    // The umask belongs to the whole process, so later tests would inherit the 0.
    umask(old);
}

// The write is durable when SetInt returns: a child killed right after it leaves the value behind.
TEST_F(SqlitePrefsStoreTest, WriteSurvivesKillRightAfterReturn) {
    {
        // Leaves 1 on disk and closes the store before the fork, as a SQLite connection must not
        // be carried into a child process. Reading 2500 at the end then proves that the child's
        // write arrived.
        SqlitePrefsStore s(file);
        s.SetInt("GoldCount", 1);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefsStore s(file);
        bool ok = s.SetString("StarsList", "3,2,1,0") && s.SetInt("GoldCount", 2500);
        // _exit skips destructors and keeps the child from running on into the remaining tests.
        // The code 3 shows up in the parent's failure message.
        if (!ok) _exit(3);
        // SIGKILL cannot be caught, so the child's store is never closed and no cleanup can finish
        // a pending write. The next line runs only if the signal could not be raised.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    SqlitePrefsStore s(file);
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.GetInt("GoldCount"), 2500);
    EXPECT_EQ(s.GetString("StarsList"), "3,2,1,0");
}

// The WAL outlives each run and is written in place: writes over several runs, past the checkpoint
// interval, leave it at the size it was given at first, and the last value reads back.
TEST_F(SqlitePrefsStoreTest, WalKeepsItsSizeOverManyWritesAndRuns) {
    const fs::path wal = file.string() + "-wal";
    std::uintmax_t size = 0;
    for (int run = 0; run < 3; ++run) {
        SqlitePrefsStore s(file);
        ASSERT_TRUE(s.IsPersistent());
        // Measured right after the first opening, before any write, so growth in a later write or
        // run shows up.
        if (run == 0) size = fs::file_size(wal);
        // Runs write 0 to 299, 1000 to 1299 and 2000 to 2299. The ranges do not overlap, so a
        // stale value tells which run it came from, and the last one is 2 * 1000 + 299 = 2299.
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(s.SetInt("GoldCount", run * 1000 + i));
        EXPECT_EQ(fs::file_size(wal), size) << "run " << run;
    }
    SqlitePrefsStore s(file);
    EXPECT_EQ(s.GetInt("GoldCount"), 2299);
}

// Environment variables changed for one test and put back afterwards.
class EnvGuard {
public:
    // Remembers the current value, then sets the new one; a null value unsets the variable. The
    // old text is copied because setenv may invalidate the pointer that getenv returned.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        // Goes backwards so that a name set twice ends at its first value: A changed to B and then
        // C saves A, B, and restores B, then A.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

struct DirCase {
    const char* name;
    // Null leaves the variable unset, while "" sets it to nothing; both must lead to the folder
    // under HOME.
    const char* xdg;
    const char* home;
    const char* expected;
};

void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class UserDataDirTest : public ::testing::TestWithParam<DirCase> {};

TEST_P(UserDataDirTest, FollowsXdgRules) {
    EnvGuard env;
    env.Set("XDG_DATA_HOME", GetParam().xdg);
    env.Set("HOME", GetParam().home);
    EXPECT_EQ(engine::UserPaths::UserDataDir(), fs::path(GetParam().expected));
}

// Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all give .local/share
// under HOME. The case names become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Env, UserDataDirTest,
    ::testing::Values(DirCase{"XdgWins", "/data/x", "/home/u", "/data/x/plankfall"},
                      DirCase{"XdgUnset", nullptr, "/home/u", "/home/u/.local/share/plankfall"},
                      DirCase{"XdgEmpty", "", "/home/u", "/home/u/.local/share/plankfall"},
                      DirCase{"XdgRelativeIgnored", "rel/data", "/home/u", "/home/u/.local/share/plankfall"}),
    [](const ::testing::TestParamInfo<DirCase>& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, DefaultStoreLivesInAPrivateUserFolder) {
    EnvGuard env;
    // Points the default location into the test's own folder, so the real user's store is not
    // touched. setenv copies the text, so the temporary path may end with this statement.
    env.Set("XDG_DATA_HOME", (tmp.Path() / "share").c_str());
    auto s = SqlitePrefsStore::OpenDefault();
    ASSERT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->GetPath(), tmp.Path() / "share" / "plankfall" / "prefs.sqlite");
    EXPECT_EQ(ModeOf(tmp.Path() / "share" / "plankfall"), 0700u);
    // XDG_DATA_HOME is still set here, so this shows that an explicit path wins over the
    // environment.
    auto overridden = SqlitePrefsStore::OpenDefault(file);
    EXPECT_EQ(overridden->GetPath(), file);
}

}  // namespace
