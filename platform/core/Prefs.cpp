#include "platform/core/Prefs.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class OpenStatus { Ok, Damaged, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

// The value column has no declared type, so SQLite keeps each value's own storage class: that is what
// makes reads typed. WITHOUT ROWID keeps the store one b-tree ordered by key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT NOT NULL PRIMARY KEY COLLATE BINARY, value) WITHOUT ROWID";
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 250;
// A bulk write (a reset of all preferences) may journal many pages; afterwards the journal is cut back
// to this size, the few pages an ordinary write needs.
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=16384";

// SQLite treats a null text pointer as SQL NULL; an empty key or value must stay an empty text.
const char* textData(std::string_view s) { return s.data() ? s.data() : ""; }

int bindText(sqlite3_stmt* stmt, int index, std::string_view s) {
    // The bound text is only read during the step that follows; `Use` clears it before the call returns.
    return sqlite3_bind_text64(stmt, index, textData(s), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A header whose file-format version bytes (offsets 18 and 19: 1 = legacy, 2 = WAL) hold anything
// else makes SQLite open the file read-only (or refuse it) as if it came from a newer SQLite; our stores
// are never written that way, so those bytes mean damage, not a store to keep read-only.
std::string headerDamage(const char* name) {
    std::ifstream in(name, std::ios::binary);
    char header[100] = {};
    if (!in.read(header, sizeof header)) return {};
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return {};
    const auto write = static_cast<unsigned char>(header[18]), read = static_cast<unsigned char>(header[19]);
    if ((write == 1 || write == 2) && (read == 1 || read == 2)) return {};
    return "its header gives file-format versions " + std::to_string(write) + "/" + std::to_string(read) +
           ", which no store of ours has";
}

// The integrity report lists one problem per line; the log takes one line, so the list is joined.
std::string oneLine(std::string_view text) {
    constexpr std::size_t kMaxLength = 240;
    std::string line;
    for (char c : text.substr(0, kMaxLength)) {
        if (c == '\n') {
            line += "; ";
        } else if (c != '\r') {
            line += c;
        }
    }
    if (text.size() > kMaxLength) line += "...";
    return line;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Resets a reused statement and drops its bindings, so no pointer to a caller's text outlives the call.
struct Use {
    sqlite3_stmt* stmt;
    ~Use() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

struct Prefs::Impl {
    fs::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    bool persistent = false;

    ~Impl() { close(); }

    // `keepJournal` leaves a damaged store's journal as it was: a checkpoint at close would write the
    // journal into the damaged file and delete it, changing the very files that are kept for inspection.
    void close(bool keepJournal = false) {
        if (db && keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (sqlite3_stmt** s : {&select, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    OpenResult fail(int rc) const { return {isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, error()}; }

    // Opens and checks the store; on failure the caller closes it.
    OpenResult open(const char* name) {
        if (std::string why = headerDamage(name); !why.empty()) return {OpenStatus::Damaged, why};
        const int rc =
            sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // The data folder may be small and shared with the logs. A write-ahead log and its shared-memory
        // index grow beside the store to tens of KiB and fill such a folder, after which nothing can be
        // saved. A rollback journal that stays in place (its header cleared at each commit) holds the
        // same few pages from one write to the next, so the store's footprint is its file plus one
        // bounded journal and a write never needs new room unless the store itself grows. FULL syncs the
        // journal before the store is touched and again before the commit: a killed run leaves either
        // the old or the new value.
        // A store an older run left in write-ahead mode changes over here (its log folded in, both companion
        // files removed). While another running game still has it open that way the change must wait, and
        // this run shares that journal: the values stay on disk either way.
        if (int e = sqlite3_exec(db, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr); e != SQLITE_OK) {
            if ((e & 0xff) != SQLITE_BUSY) return fail(e);
            logf("Prefs: {} is open in another running game in write-ahead mode; this run keeps that mode", name);
        }
        for (const char* sql : {"PRAGMA synchronous=FULL", kJournalLimit}) {
            if (int e = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); e != SQLITE_OK) return fail(e);
        }
        if (OpenResult check = quickCheck(); check.status != OpenStatus::Ok) return check;
        if (int e = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr); e != SQLITE_OK) return fail(e);
        // Setting the version always writes a page: a folder or file we cannot write shows up here and
        // not at the player's first save.
        const std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (int e = sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr); e != SQLITE_OK) return fail(e);

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&select, "SELECT value FROM prefs WHERE key = ?1"},
            {&upsert,
             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        for (const auto& [stmt, sql] : statements) {
            const int e = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (e != SQLITE_OK) {
                // A database of another shape (someone else's table named prefs) is not our store.
                return {(e & 0xff) == SQLITE_ERROR || isDamage(e) ? OpenStatus::Damaged : OpenStatus::Failed, error()};
            }
        }
        return {};
    }

    // A damaged page may sit anywhere; a store is small, so checking it whole at start-up is cheap and
    // keeps damage from surfacing as lost values in the middle of a level.
    OpenResult quickCheck() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return {isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, error()};
        rc = sqlite3_step(stmt);
        OpenResult r;
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const std::string_view answer = text ? text : "";
            if (answer != "ok") r = {OpenStatus::Damaged, oneLine(answer)};
        } else if (rc != SQLITE_DONE) {
            r = {isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, error()};
        }
        sqlite3_finalize(stmt);
        return r;
    }

    // Renames the damaged file and its journals to the first free `<file>.corrupt-<n>` so that nothing
    // of it is lost and SQLite never replays an old journal into the fresh store.
    bool moveAside(fs::path& aside, std::string& why) const {
        std::error_code ec;
        for (int n = 1;; ++n) {
            aside = file;
            aside += ".corrupt-" + std::to_string(n);
            if (!fs::exists(fs::symlink_status(aside, ec))) break;
        }
        fs::rename(file, aside, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        for (const char* suffix : {"-wal", "-journal", "-shm"}) {
            fs::path companion = file;
            companion += suffix;
            if (!fs::exists(fs::symlink_status(companion, ec))) continue;
            fs::path companionAside = aside;
            companionAside += suffix;
            fs::rename(companion, companionAside, ec);
            if (ec) fs::remove(companion, ec);
        }
        return true;
    }

    OpenResult openOrClose(const char* name) {
        OpenResult r = open(name);
        if (r.status != OpenStatus::Ok) close(r.status == OpenStatus::Damaged);
        return r;
    }

    void openFile() {
        OpenResult r = openOrClose(file.c_str());
        if (r.status == OpenStatus::Damaged) {
            fs::path aside;
            std::string why;
            if (!moveAside(aside, why)) {
                logf(
                    "Prefs: {} is damaged ({}) and could not be moved aside ({}); using an in-memory store, so "
                    "nothing is saved this run. Move the file away to start a fresh store",
                    file.string(), r.reason, why);
                openMemory();
                return;
            }
            logf("Prefs: {} was damaged or not a preference store ({}); moved it to {} and started a fresh store",
                 file.string(), r.reason, aside.string());
            r = openOrClose(file.c_str());
        }
        if (r.status != OpenStatus::Ok) {
            logf(
                "Prefs: cannot open {} ({}); using an in-memory store, so nothing is saved this run. Make the "
                "data folder writable or pass --data-dir",
                file.string(), r.reason);
            openMemory();
            return;
        }
        persistent = true;
    }

    void openMemory() {
        persistent = false;
        if (openOrClose(":memory:").status != OpenStatus::Ok) {
            // Only an exhausted process gets here; every read then answers its default.
            logf("Prefs: cannot create an in-memory store either ({}); preferences answer their defaults", error());
        }
    }

    // Runs the select for `key`; on a row, `read` is called with the statement while it is still valid.
    template <class Read>
    void find(std::string_view key, Read&& read) const {
        if (!select) return;
        Use use{select};
        if (bindText(select, 1, key) != SQLITE_OK) return;
        const int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW) {
            read(select);
        } else if (rc != SQLITE_DONE) {
            logf("Prefs: cannot read \"{}\" ({}); answering the default", key, error());
        }
    }

    template <class Bind>
    void write(std::string_view key, Bind&& bindValue) {
        if (!upsert) return;
        Use use{upsert};
        int rc = bindText(upsert, 1, key);
        if (rc == SQLITE_OK) rc = bindValue(upsert);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) logf("Prefs: could not save \"{}\" ({}); the previous value stays", key, error());
    }
};

Prefs::Prefs(const fs::path& file) : m_impl(std::make_unique<Impl>()) {
    m_impl->file = file;
    m_impl->openFile();
}

Prefs::~Prefs() = default;

int Prefs::getInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    m_impl->find(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        // Only our own writes are 32-bit; a wider value came from elsewhere and is not an int of ours.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(v);
        }
    });
    return result;
}

float Prefs::getFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    m_impl->find(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
    std::string result;
    bool found = false;
    m_impl->find(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        found = true;
    });
    if (!found) result.assign(defaultValue);
    return result;
}

void Prefs::setInt(std::string_view key, int value) {
    m_impl->write(key, [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

void Prefs::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        logf("Prefs: \"{}\" was not saved: the value is not a number", key);
        return;
    }
    m_impl->write(key, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

void Prefs::setString(std::string_view key, std::string_view value) {
    m_impl->write(key, [&](sqlite3_stmt* s) { return bindText(s, 2, value); });
}

bool Prefs::hasKey(std::string_view key) const {
    bool found = false;
    m_impl->find(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void Prefs::deleteKey(std::string_view key) {
    sqlite3_stmt* s = m_impl->erase;
    if (!s) return;
    Use use{s};
    int rc = bindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) logf("Prefs: could not delete \"{}\" ({})", key, m_impl->error());
}

void Prefs::deleteAll() {
    sqlite3_stmt* s = m_impl->eraseAll;
    if (!s) return;
    Use use{s};
    if (sqlite3_step(s) != SQLITE_DONE) logf("Prefs: could not delete all preferences ({})", m_impl->error());
}

bool Prefs::flush() {
    if (!m_impl->db || !m_impl->persistent) return true;
    int logFrames = 0, folded = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_impl->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &folded);
    if (rc != SQLITE_OK) {
        logf("Prefs: the journal of {} could not be folded into the store ({}); it stays and is folded in later",
             m_impl->file.string(), m_impl->error());
        return false;
    }
    return true;
}

bool Prefs::isPersistent() const { return m_impl->persistent; }

const fs::path& Prefs::file() const { return m_impl->file; }

}  // namespace engine
