// SqlitePrefsStore: the preference store on disk, one SQLite table
//   prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)
// with integers stored as INTEGER and strings as TEXT. Every write is its own transaction,
// committed in WAL mode with synchronous=FULL, so it is durable when SetInt/SetString return.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens the store at path, creating the file (mode 0600) and any missing folder (0700).
    // Never fails: a file that is corrupt, not a database or unreadable is renamed to
    // "<path>.corrupt-<UTC time>" with an error line and a fresh file takes its place; if no file
    // can be used at all (locked by another process, folder not writable), the store keeps its
    // values in memory for this run only, with an error line, and IsPersistent() is false.
    explicit SqlitePrefsStore(const std::filesystem::path& path);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // UserPaths::UserDataDir() / "prefs.sqlite" (empty if no user folder is known).
    static std::filesystem::path DefaultPath();
    // The default store, or the one at overridePath when it is not empty (--prefs PATH).
    static std::unique_ptr<SqlitePrefsStore> OpenDefault(const std::filesystem::path& overridePath = {});

    bool IsPersistent() const { return persistent; }
    const std::filesystem::path& GetPath() const { return path; }
    // Where a damaged file was moved to during opening; empty if none was.
    const std::filesystem::path& GetSetAsidePath() const { return setAsidePath; }

    // Outcome of one opening attempt (used internally; Damaged files are set aside).
    enum class OpenResult { Ok, Damaged, Unavailable };

protected:
    Stored Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* s) const;
    };
    OpenResult OpenAt(const std::string& file, std::string& error);
    int PrepareStatements();
    bool SetAside(std::string_view reason);
    void OpenInMemory();

    std::filesystem::path path;
    std::filesystem::path setAsidePath;
    bool persistent = false;
    std::unique_ptr<sqlite3, DbCloser> db;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> selectStmt;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> upsertStmt;
};

}  // namespace engine
