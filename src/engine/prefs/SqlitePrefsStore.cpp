// SqlitePrefsStore: opening (with set-aside of damaged files), typed reads, durable writes.
#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "base/Log.h"
#include "engine/prefs/UserPaths.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 1000;
// Pages the WAL may hold before a write folds it back into the database (SQLite's default is 1000).
constexpr int kWalCheckpointPages = 128;
using SqlitePrefsStoreOpen = SqlitePrefsStore::OpenResult;

// Result codes that mean the file itself is bad, as opposed to a passing condition (locked,
// out of memory, disk full) that must never cost the user a file.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Creates the file private to the user before SQLite does (SQLite would use 0644 less umask);
// its WAL and shared-memory files copy this mode. A file that exists keeps its mode: the player
// (or another account) chose it.
// ReadOnly: the file exists but this process may not write it.
SqlitePrefsStoreOpen PreparePrivateFile(const std::string& file, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return SqlitePrefsStoreOpen::Ok;
    }
    if (errno != EEXIST) {
        error = "cannot create " + file + ": " + std::strerror(errno);
        return SqlitePrefsStoreOpen::Unavailable;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file + " is not a regular file";
        return SqlitePrefsStoreOpen::Unavailable;  // never move a folder or device aside
    }
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        error = "cannot open " + file + " for writing: " + std::strerror(e);
        return e == EACCES || e == EPERM || e == EROFS ? SqlitePrefsStoreOpen::ReadOnly
                                                       : SqlitePrefsStoreOpen::Unavailable;
    }
    ::close(fd);
    return SqlitePrefsStoreOpen::Ok;
}

SqlitePrefsStoreOpen Classify(int rc) {
    if (IsDamage(rc)) return SqlitePrefsStoreOpen::Damaged;
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:  // e.g. a folder where the WAL file cannot be made
            return SqlitePrefsStoreOpen::ReadOnly;
        default:
            return SqlitePrefsStoreOpen::Unavailable;
    }
}

// Runs sql and joins the first column of every row with "; ". SQLITE_OK when all rows came.
int Scalar(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* raw = nullptr;
    int r = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (r != SQLITE_OK) return r;
    bool first = true;
    while ((r = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (!first) out += "; ";  // quick_check lists one problem per row
        first = false;
        const unsigned char* t = sqlite3_column_text(stmt.get(), 0);
        out += t ? reinterpret_cast<const char*>(t) : "";
    }
    return r == SQLITE_DONE ? SQLITE_OK : r;
}

// Looks at a file without changing it: damaged, foreign (anything besides our one table, or a
// "prefs" table of another shape), or fit for use. hasTable tells whether "prefs" is there yet.
SqlitePrefsStoreOpen Inspect(sqlite3* db, std::string& error, bool& hasTable) {
    std::string out;
    // Runs one query into out; false (with error set) when SQLite could not answer it.
    int rc = SQLITE_OK;
    auto query = [&](const char* step, const char* sql) {
        rc = Scalar(db, sql, out);
        if (rc != SQLITE_OK) error = std::string(step) + ": " + sqlite3_errmsg(db);
        return rc == SQLITE_OK;
    };
    if (!query("check", "PRAGMA quick_check")) return Classify(rc);
    if (out != "ok") {
        error = "check: " + out;
        return SqlitePrefsStoreOpen::Damaged;
    }
    if (!query("schema",
               "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "AND NOT (type = 'table' AND name = 'prefs') ORDER BY name LIMIT 5"))
        return Classify(rc);
    if (!out.empty()) {
        error = "the file of another program: it holds " + out;
        return SqlitePrefsStoreOpen::Foreign;
    }
    if (!query("schema", "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"))
        return Classify(rc);
    hasTable = out == "1";
    if (!hasTable) return SqlitePrefsStoreOpen::Ok;
    // Our shape: exactly the columns key and value, key the primary key.
    if (!query("schema", "SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('prefs')"))
        return Classify(rc);
    if (out != "key:1,value:0") {
        error = "the file of another program: its table prefs has the columns " + out;
        return SqlitePrefsStoreOpen::Foreign;
    }
    return SqlitePrefsStoreOpen::Ok;
}

#ifndef __EMSCRIPTEN__
// A commit is one fdatasync of the WAL. An fdatasync that grows the file must also write its new
// size: a second synchronous write of the inode, or on a journalled ext4 a journal commit that
// waits for other programs' pending writes (together two to three times as long on a busy disk).
// One that overwrites blocks the file already has only flushes those. So the WAL outlives the connection,
// stays small through frequent checkpoints, and is given its whole size once, up front. Best effort: a store
// whose WAL cannot be sized still works, only slower.
void KeepWalInPlace(sqlite3* db) {
    int keep = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_wal_autocheckpoint(db, kWalCheckpointPages);
    std::string pageSize;
    if (Scalar(db, "PRAGMA page_size", pageSize) != SQLITE_OK) return;
    const sqlite3_int64 frame = 24 + std::atoll(pageSize.c_str());
    // Header, the checkpoint interval, and room for the commit that passes it.
    const sqlite3_int64 want = 32 + (kWalCheckpointPages + 16) * frame;
    // The write lock keeps other connections from appending frames while the tail is filled.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_file* wal = nullptr;
    sqlite3_int64 have = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal &&
        wal->pMethods && wal->pMethods->xFileSize(wal, &have) == SQLITE_OK && have < want) {
        // Zeros past the end are no valid frame: recovery stops at them.
        static const char zeros[16384] = {};
        bool ok = true;
        for (sqlite3_int64 at = have; ok && at < want;) {
            const int n = static_cast<int>(std::min<sqlite3_int64>(sizeof zeros, want - at));
            ok = wal->pMethods->xWrite(wal, zeros, n, at) == SQLITE_OK;
            at += n;
        }
        // Settles the new size now rather than in the first writes.
        if (ok) wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}
#endif

}  // namespace

void SqlitePrefsStore::DbCloser::operator()(sqlite3* d) const { sqlite3_close_v2(d); }
void SqlitePrefsStore::StmtFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

std::filesystem::path SqlitePrefsStore::DefaultPath() {
    std::filesystem::path dir = UserPaths::UserDataDir();
    return dir.empty() ? dir : dir / "prefs.sqlite";
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenDefault(const std::filesystem::path& overridePath) {
    if (!overridePath.empty()) return std::make_unique<SqlitePrefsStore>(overridePath);
    if (UserPaths::EnsureUserDataDir().empty())
        return std::make_unique<SqlitePrefsStore>(std::filesystem::path());
    return std::make_unique<SqlitePrefsStore>(DefaultPath());
}

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& filePath) : path(filePath) {
    if (path.empty()) {
        Log::Error("prefs: no file to keep preferences in; they last for this run only");
        OpenInMemory();
        return;
    }
    if (!UserPaths::CreatePrivateDirs(path.parent_path())) {
        Log::Error("prefs: cannot create the folder of " + path.string() +
                   "; preferences last for this run only");
        OpenInMemory();
        return;
    }
    std::string error;
    OpenResult r = OpenAt(path.string(), error);
    if (r == OpenResult::Damaged && SetAside(error)) r = OpenAt(path.string(), error);
    if (r == OpenResult::Ok) {
        persistent = true;
        return;
    }
    OpenInMemory();
    if (r == OpenResult::Foreign) {
        refused = true;
        Log::Error("prefs: refusing " + path.string() + ": " + error +
                   "; it is left untouched and preferences last for this run only");
        return;
    }
    // Can't write (permissions, read-only medium, locked, damaged and not movable): the file is
    // left exactly as it is and the run plays on a copy of what it holds.
    std::string copyError;
    const int copied = CopyValuesFrom(path.string(), copyError);
    if (copied < 0) refused = copyError.find("another program") != std::string::npos;
    Log::Error("prefs: cannot write " + path.string() + " (" + error + "); " +
               (copied >= 0 ? "playing on a copy of its " + std::to_string(copied) + " values"
                            : "its values cannot be read either (" + copyError + "), starting empty") +
               ", changes last for this run only");
}

SqlitePrefsStore::~SqlitePrefsStore() {
    selectStmt.reset();
    upsertStmt.reset();
    db.reset();
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::OpenAt(const std::string& file, std::string& error) {
    selectStmt.reset();
    upsertStmt.reset();
    db.reset();
    const bool inMemory = file == ":memory:";
    if (!inMemory) {
        if (OpenResult r = PreparePrivateFile(file, error); r != OpenResult::Ok) return r;
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);  // a handle comes back even on failure and must be closed
    auto fail = [&](int code, const char* step) {
        error = std::string(step) + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
        selectStmt.reset();
        upsertStmt.reset();
        db.reset();
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Look before changing anything: a damaged file is set aside exactly as it was found, and a
    // foreign one is never touched.
    bool hasTable = false;
    if (OpenResult r = Inspect(db.get(), error, hasTable); r != OpenResult::Ok) {
        db.reset();
        return r;
    }
    if (hasTable && (rc = PrepareStatements()) != SQLITE_OK) return fail(rc, "prepare");

    std::string out;
    if (!inMemory) {
        if ((rc = Scalar(db.get(), "PRAGMA journal_mode=WAL", out)) != SQLITE_OK)
            return fail(rc, "journal mode");
        if (out != "wal") {
            error = "journal mode is " + out;
            selectStmt.reset();
            upsertStmt.reset();
            db.reset();
            return OpenResult::Unavailable;
        }
    }
    if ((rc = Scalar(db.get(), "PRAGMA synchronous=FULL", out)) != SQLITE_OK) return fail(rc, "synchronous");
    if (!hasTable) {
        rc = sqlite3_exec(db.get(),
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table");
        if ((rc = PrepareStatements()) != SQLITE_OK) return fail(rc, "prepare");
    }
#ifndef __EMSCRIPTEN__
    if (!inMemory) KeepWalInPlace(db.get());
#endif
    return OpenResult::Ok;
}

int SqlitePrefsStore::CopyValuesFrom(const std::string& file, std::string& error) {
    // Read-only, and as immutable when the file's folder cannot take the WAL index either; only
    // safe without a WAL file beside it, whose commits an immutable reader would not see.
    std::unique_ptr<sqlite3, DbCloser> src;
    int rc = SQLITE_CANTOPEN;
    for (const bool immutable : {false, true}) {
        std::error_code ec;
        if (immutable && std::filesystem::exists(file + "-wal", ec)) break;
        const std::string name = immutable ? "file:" + file + "?immutable=1" : file;
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(name.c_str(), &raw,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0),
                             nullptr);
        src.reset(raw);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(src.get(), 1);
            sqlite3_busy_timeout(src.get(), kBusyTimeoutMs);
            bool hasTable = false;
            const OpenResult r = Inspect(src.get(), error, hasTable);
            if (r == OpenResult::Ok && !hasTable) return 0;
            if (r == OpenResult::Ok) break;
            if (r != OpenResult::ReadOnly) return -1;  // damaged, foreign or locked: nothing to copy
        }
        error = src ? sqlite3_errmsg(src.get()) : sqlite3_errstr(rc);
        src.reset();
    }
    if (!src) return -1;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(src.get(), "SELECT key, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(src.get());
        return -1;
    }
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> select(raw);
    int copied = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!key) continue;
        const int keyBytes = sqlite3_column_bytes(select.get(), 0);
        // The copy keeps the stored kind, even one this store never writes (read as Other).
        sqlite3_bind_text(upsertStmt.get(), 1, key, keyBytes, SQLITE_TRANSIENT);
        sqlite3_bind_value(upsertStmt.get(), 2, sqlite3_column_value(select.get(), 1));
        if (sqlite3_step(upsertStmt.get()) == SQLITE_DONE) ++copied;
        sqlite3_reset(upsertStmt.get());
        sqlite3_clear_bindings(upsertStmt.get());
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(src.get());
        return copied > 0 ? copied : -1;
    }
    return copied;
}

int SqlitePrefsStore::PrepareStatements() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db.get(), "SELECT value FROM prefs WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    selectStmt.reset(s);
    if (rc != SQLITE_OK) return rc;
    s = nullptr;
    rc = sqlite3_prepare_v3(db.get(),
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    upsertStmt.reset(s);
    return rc;
}

bool SqlitePrefsStore::SetAside(std::string& reason) {
    std::string base = path.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        reason = "damaged (" + reason + ") and cannot be moved aside: " + std::strerror(errno);
        return false;
    }
    // The log belongs to the damaged file; left behind it would be replayed into the fresh one.
    std::string wal = path.string() + "-wal";
    if (std::filesystem::exists(wal, ec)) std::rename(wal.c_str(), (target + "-wal").c_str());
    std::filesystem::remove(path.string() + "-shm", ec);
    setAsidePath = target;
    Log::Error("prefs: " + path.string() + " is damaged (" + reason + "); moved to " + target +
               ", starting with empty preferences");
    return true;
}

void SqlitePrefsStore::OpenInMemory() {
    persistent = false;
    std::string error;
    if (OpenAt(":memory:", error) != OpenResult::Ok) Log::Error("prefs: in-memory store failed: " + error);
}

PrefsStore::Stored SqlitePrefsStore::Read(std::string_view key) const {
    sqlite3_stmt* s = selectStmt.get();
    if (!s) return {};
    sqlite3_bind_text(s, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    Stored result;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(s, 0)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(s, 0);
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    result = {Kind::Int, Value(static_cast<int32_t>(v))};
                } else {
                    result.kind = Kind::Other;
                }
                break;
            }
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                int n = sqlite3_column_bytes(s, 0);
                result = {Kind::String, Value(std::string(t ? t : "", static_cast<std::size_t>(n)))};
                break;
            }
            default:
                result.kind = Kind::Other;
                break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("prefs: reading \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return result;
}

bool SqlitePrefsStore::Write(std::string_view key, const Value& value) {
    sqlite3_stmt* s = upsertStmt.get();
    if (!s) return false;
    sqlite3_bind_text(s, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(s, 2, *i);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        Log::Error("prefs: writing \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
#ifdef __EMSCRIPTEN__
    // In a browser the file lives in memory until the page copies it to IndexedDB.
    if (rc == SQLITE_DONE)
        EM_ASM({
            if (Module.pfSyncStore) Module.pfSyncStore();
        });
#endif
    return rc == SQLITE_DONE;
}

}  // namespace engine
