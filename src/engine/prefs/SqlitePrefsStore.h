// SqlitePrefsStore: the preference store on disk, one SQLite table
//   prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)
// with integers stored as INTEGER and strings as TEXT. Every write is its own transaction,
// committed in WAL mode with synchronous=FULL, so it is durable when SetInt/SetString return.
// The WAL file is kept between runs at a fixed size, so that a commit overwrites it in place.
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
    // Never fails, and never changes a file's mode:
    // - a file that SQLite calls corrupt or not a database is renamed to
    //   "<path>.corrupt-<UTC time>" with an error line, and a fresh file takes its place;
    // - a file that cannot be written (permissions, read-only medium, locked by another
    //   process) is left untouched: the store plays on an in-memory copy of its values, with
    //   one error line, and IsPersistent() is false;
    // - a SQLite file of another program (tables besides "prefs", or a "prefs" of another
    //   shape) is refused and left untouched: IsRefused(), an error line, an empty store in memory.
    explicit SqlitePrefsStore(const std::filesystem::path& path);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // UserPaths::UserDataDir() / "prefs.sqlite" (empty if no user folder is known).
    static std::filesystem::path DefaultPath();
    // The default store, or the one at overridePath when it is not empty (--prefs PATH).
    static std::unique_ptr<SqlitePrefsStore> OpenDefault(const std::filesystem::path& overridePath = {});

    bool IsPersistent() const { return persistent; }
    bool IsRefused() const { return refused; }
    const std::filesystem::path& GetPath() const { return path; }
    // Where a damaged file was moved to during opening; empty if none was.
    const std::filesystem::path& GetSetAsidePath() const { return setAsidePath; }

    // Outcome of one opening attempt (used internally; Damaged files are set aside).
    enum class OpenResult { Ok, Damaged, ReadOnly, Foreign, Unavailable };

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
    // False when it cannot be moved; reason then says so.
    bool SetAside(std::string& reason);
    // Copies the rows of the file's table into this (in-memory) store without writing the file;
    // the number copied, or -1 with the reason when the file cannot be read.
    int CopyValuesFrom(const std::string& file, std::string& error);
    void OpenInMemory();

    std::filesystem::path path;
    std::filesystem::path setAsidePath;
    bool persistent = false;
    bool refused = false;
    std::unique_ptr<sqlite3, DbCloser> db;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> selectStmt;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> upsertStmt;
};

}  // namespace engine
