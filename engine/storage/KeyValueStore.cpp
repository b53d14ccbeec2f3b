#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

namespace Engine {
namespace {

enum class OpenResult { Ok, Corrupt, Failed };

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int rc) {
    return fmt::format("{} (code {})", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

// True for a missing or empty file (SQLite makes a new database) or one that starts like a database.
bool HasDatabaseHeader(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return true; // missing, or not a regular file: let SQLite report it
    if (size < 100) {
        why = fmt::format("{} bytes, shorter than a database header", size);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    if (!in) return true; // unreadable here: SQLite will say why
    if (std::memcmp(header, "SQLite format 3", 16) == 0) return true;
    why = "the file does not start with the SQLite header";
    return false;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    return std::filesystem::path(p.string() + std::string(suffix));
}

} // namespace

// The open connection and the statements every Save reuses.
struct KeyValueStore::Database {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::filesystem::path path;
    std::string problem; // why the last step failed, for the log

    ~Database() {
        for (sqlite3_stmt* s : {upsert, remove, begin, commit, rollback})
            sqlite3_finalize(s);
        if (handle != nullptr) sqlite3_close_v2(handle);
    }

    // Runs one statement that returns at most one text row; the row lands in `result`.
    int Exec(const char* sql, std::string* result = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW && result != nullptr) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                *result = text != nullptr ? text : "";
            }
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) problem = fmt::format("{}: {}", sql, Describe(handle, rc));
        sqlite3_finalize(stmt);
        return rc;
    }

    int Prepare(const char* sql, sqlite3_stmt** stmt) {
        const int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) problem = fmt::format("{}: {}", sql, Describe(handle, rc));
        return rc;
    }

    // Steps a prepared statement to completion and resets it for the next use.
    int Run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (rc != SQLITE_OK) problem = Describe(handle, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    // Opens the file, sets the journal up and reads every row into `out` (rows read before a failure
    // stay there, so a damaged file can still give up what is readable).
    OpenResult OpenAndLoad(const std::filesystem::path& file, Map& out) {
        path = file;
        // A file that is not a database at all is recognised before SQLite opens it, so that nothing
        // (a journal beside it included) is touched before it is moved aside.
        if (std::string header; !HasDatabaseHeader(file, header)) {
            problem = fmt::format("not an SQLite database: {}", header);
            return OpenResult::Corrupt;
        }
        int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            problem = fmt::format("open: {}", Describe(handle, rc));
            return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(handle, 1);
        // Only this process writes the store; a short wait covers a tool reading it, without stalling a frame
        // long.
        sqlite3_busy_timeout(handle, 250);

        std::string mode;
        if ((rc = Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Classify(rc);
        if (mode != "wal") {
            // Some file systems cannot share the WAL index; the rollback journal is slower but just as
            // atomic with synchronous=FULL, which beats keeping progress in memory only.
            Log::Warn("KeyValueStore: {}: WAL journal unavailable, using journal mode '{}'", file.string(),
                      mode);
        }
        if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Classify(rc);
        if ((rc = Exec(
                 "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) !=
            SQLITE_OK)
            return Classify(rc);

        if ((rc = LoadRows(out)) != SQLITE_OK) return Classify(rc);
        std::string check;
        if ((rc = Exec("PRAGMA quick_check", &check)) != SQLITE_OK) return Classify(rc);
        if (check != "ok") {
            problem = fmt::format("integrity check: {}", check);
            return OpenResult::Corrupt;
        }

        if ((rc = Prepare("INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", &upsert)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM kv WHERE key = ?1", &remove)) != SQLITE_OK ||
            (rc = Prepare("BEGIN IMMEDIATE", &begin)) != SQLITE_OK ||
            (rc = Prepare("COMMIT", &commit)) != SQLITE_OK ||
            (rc = Prepare("ROLLBACK", &rollback)) != SQLITE_OK)
            return Classify(rc);
        return OpenResult::Ok;
    }

    OpenResult Classify(int rc) const { return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed; }

    int LoadRows(Map& out) {
        const int rc = ReadRows("SELECT key, value FROM kv ORDER BY key", out);
        if (IsCorruption(rc)) {
            // A damaged page ends the forward scan; scanning back from the other end recovers the keys
            // beyond it. Keys already read stay as read.
            const std::string firstProblem = problem;
            ReadRows("SELECT key, value FROM kv ORDER BY key DESC", out);
            problem = firstProblem;
        }
        return rc;
    }

    int ReadRows(const char* sql, Map& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(keyText != nullptr ? keyText : "",
                            static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            const int type = sqlite3_column_type(stmt, 1);
            switch (type) {
            case SQLITE_INTEGER:
                out.try_emplace(std::move(key), Value(sqlite3_column_int64(stmt, 1)));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
                out.try_emplace(std::move(key), Value(std::string(text != nullptr ? text : "", size)));
                break;
            }
            case SQLITE_BLOB:
            case SQLITE_FLOAT: {
                // Not written by us: read as the text of its bytes, so the owner of the key sees the
                // odd value (and can keep it aside) instead of an absent key it would overwrite.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
                const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
                Log::Warn(
                    "KeyValueStore: {}: key \"{}\" holds a {} rather than an integer or a text; read as "
                    "text",
                    path.string(), key, type == SQLITE_BLOB ? "blob" : "real");
                out.try_emplace(std::move(key), Value(std::string(bytes != nullptr ? bytes : "", size)));
                break;
            }
            default:
                // A NULL value: the key reads as absent.
                Log::Warn("KeyValueStore: {}: key \"{}\" holds no value; ignored", path.string(), key);
                break;
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (rc != SQLITE_OK) problem = fmt::format("reading rows: {}", Describe(handle, rc));
        sqlite3_finalize(stmt);
        return rc;
    }
};

KeyValueStore::KeyValueStore() = default;

// No log line here: the process-wide store may outlive the logger at exit. What was handed to the
// writer is still committed.
KeyValueStore::~KeyValueStore() {
    StopWriter();
    db.reset();
    ReleaseFolderLock();
}

KeyValueStore& KeyValueStore::Instance() {
    static KeyValueStore store;
    return store;
}

std::filesystem::path KeyValueStore::DefaultFolder(std::optional<std::string> dataDirFlag) {
    if (dataDirFlag && !dataDirFlag->empty()) return *dataDirFlag;
    if (const char* env = std::getenv("ORVANE_DATA_DIR"); env != nullptr && *env != '\0') return env;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "orvane";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        if (const passwd* pw = getpwuid(getuid()); pw != nullptr) home = pw->pw_dir;
    }
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "orvane";
    return std::filesystem::path(".orvane");
}

namespace {
std::mutex dataFolderMutex;
std::optional<std::filesystem::path> dataFolderSetting;
} // namespace

std::filesystem::path KeyValueStore::DataFolder() {
    std::lock_guard lock(dataFolderMutex);
    if (dataFolderSetting) return *dataFolderSetting;
    return DefaultFolder(std::nullopt);
}

void KeyValueStore::SetDataFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(dataFolderMutex);
    if (folder.empty())
        dataFolderSetting.reset();
    else
        dataFolderSetting = folder;
}

bool KeyValueStore::AcquireFolderLock(const std::filesystem::path& folder) {
    lockedByAnother = false;
    lockHolder = 0;
    lockedFolderAttempt = folder;
    if (lockFd >= 0 && lockedFolder == folder) return true;
    ReleaseFolderLock();
    const std::filesystem::path file = folder / LockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder that cannot hold the lock file cannot hold the store either; Open will say why.
        Log::Warn("KeyValueStore: cannot create the lock {}: {}", file.string(), std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[24] = {};
            if (::pread(fd, text, sizeof text - 1, 0) > 0) lockHolder = std::atoi(text);
            ::close(fd);
            lockedByAnother = true;
            return false;
        }
        // Some file systems have no advisory locks: go on unguarded rather than not at all.
        Log::Warn("KeyValueStore: cannot lock {}: {}; another copy of the game could write over this one",
                  file.string(), std::strerror(error));
        ::close(fd);
        return true;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    lockFd = fd;
    lockedFolder = folder;
    return true;
}

void KeyValueStore::ReleaseFolderLock() {
    if (lockFd < 0) return;
    ::close(lockFd); // closing the descriptor drops the flock
    lockFd = -1;
    lockedFolder.clear();
}

bool KeyValueStore::Open(const std::filesystem::path& folder) {
    {
        std::unique_lock lock(mutex);
        FlushLocked(lock);
    }
    StopWriter();
    std::lock_guard lock(mutex);
    if (!dirty.empty() || !waiting.empty())
        Log::Warn("KeyValueStore: opening {} drops {} unsaved change(s)", folder.string(),
                  dirty.size() + waiting.size());
    db.reset();
    values.clear();
    dirty.clear();
    waiting.clear();
    retryHeld = false;
    reportedNotOpen = false;

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        ReleaseFolderLock();
        Log::Error("KeyValueStore: cannot create data folder {}: {}; keeping data in memory only",
                   folder.string(), ec.message());
        return false;
    }
    // The caller says what a second copy of the game does; the store only refuses to write.
    if (!AcquireFolderLock(folder)) return false;
    const std::filesystem::path file = folder / FileName;

    auto candidate = std::make_unique<Database>();
    Map loaded;
    OpenResult result = candidate->OpenAndLoad(file, loaded);
    if (result == OpenResult::Ok) {
        db = std::move(candidate);
        values = std::move(loaded);
        StartWriter();
        return true;
    }
    if (result == OpenResult::Failed) {
        Log::Error("KeyValueStore: cannot open {}: {}; keeping data in memory only", file.string(),
                   candidate->problem);
        return false;
    }

    // Damaged file: keep it (and its journal) under a new name, start afresh with what was readable.
    const std::string reason = candidate->problem;
    candidate.reset();
    char stamp[32];
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside = WithSuffix(file, fmt::format(".corrupt-{}", stamp));
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(file, fmt::format(".corrupt-{}-{}", stamp, n));
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error(
            "KeyValueStore: {} is damaged ({}) and cannot be moved aside: {}; keeping data in memory only",
            file.string(), reason, ec.message());
        values = std::move(loaded);
        return false;
    }
    for (const char* journal : {"-wal", "-shm"}) {
        if (!std::filesystem::exists(WithSuffix(file, journal), ec)) continue;
        std::filesystem::rename(WithSuffix(file, journal), WithSuffix(aside, journal), ec);
        if (ec) {
            // A fresh file must never meet the old journal: SQLite would replay it.
            Log::Error("KeyValueStore: {} is damaged ({}); moved it to {} but its {} journal cannot follow: "
                       "{}; keeping data in memory only",
                       file.string(), reason, aside.filename().string(), journal, ec.message());
            values = std::move(loaded);
            return false;
        }
    }
    Log::Error("KeyValueStore: {} is damaged ({}); kept it as {} and started a fresh store with the {} "
               "entr{} still readable",
               file.string(), reason, aside.filename().string(), loaded.size(),
               loaded.size() == 1 ? "y" : "ies");

    candidate = std::make_unique<Database>();
    Map empty;
    if (candidate->OpenAndLoad(file, empty) != OpenResult::Ok) {
        Log::Error("KeyValueStore: cannot create a fresh {}: {}; keeping data in memory only", file.string(),
                   candidate->problem);
        values = std::move(loaded);
        for (const auto& [key, value] : values)
            dirty.insert(key);
        return false;
    }
    db = std::move(candidate);
    values = std::move(loaded);
    // The readable entries are carried over at once, before the writer starts; on failure they stay
    // pending.
    Batch carried;
    for (const auto& [key, value] : values)
        carried.emplace(key, value);
    if (!Commit(carried)) {
        Log::Error("KeyValueStore: carrying {} entr{} over to {} failed: {}; they stay pending",
                   carried.size(), carried.size() == 1 ? "y" : "ies", file.string(), db->problem);
        for (const auto& [key, value] : values)
            dirty.insert(key);
    }
    StartWriter();
    return true;
}

void KeyValueStore::Close() {
    {
        std::unique_lock lock(mutex);
        FlushLocked(lock);
    }
    StopWriter();
    std::lock_guard lock(mutex);
    if (db && (!dirty.empty() || !waiting.empty()))
        Log::Warn("KeyValueStore: closing {} with {} unsaved change(s)", db->path.string(),
                  dirty.size() + waiting.size());
    db.reset();
    ReleaseFolderLock();
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(mutex);
    return db != nullptr;
}

bool KeyValueStore::IsLockedByAnother() const {
    std::lock_guard lock(mutex);
    return lockedByAnother;
}

int KeyValueStore::LockHolder() const {
    std::lock_guard lock(mutex);
    return lockHolder;
}

std::filesystem::path KeyValueStore::FilePath() const {
    std::lock_guard lock(mutex);
    return db ? db->path : std::filesystem::path();
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* number = std::get_if<long long>(&it->second);
    if (number == nullptr || *number < INT_MIN || *number > INT_MAX) return fallback;
    return static_cast<int>(*number);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), Value(static_cast<long long>(value)));
    else
        it->second = static_cast<long long>(value);
    MarkDirty(key);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string(fallback);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), Value(std::string(value)));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
        text->assign(value); // reuses the buffer: the same large document is set again and again
    } else {
        it->second = std::string(value);
    }
    MarkDirty(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    return values.find(key) != values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    MarkDirty(key);
}

void KeyValueStore::MarkDirty(std::string_view key) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

std::size_t KeyValueStore::PendingChanges() const {
    std::lock_guard lock(mutex);
    std::size_t n = dirty.size() + inFlightKeys;
    for (const auto& [key, value] : waiting)
        n += dirty.count(key) == 0 ? 1 : 0;
    return n;
}

// ---- Saving -----------------------------------------------------------------------------------------

std::uint64_t KeyValueStore::HandOverLocked() {
    if (dirty.empty()) return handedOver;
    for (const std::string& key : dirty) {
        auto value = values.find(key);
        auto it = waiting.find(key);
        if (it == waiting.end()) {
            it = waiting.emplace_hint(it, key, std::nullopt);
            if (value != values.end()) it->second.emplace(value->second);
        } else if (value == values.end()) {
            it->second.reset();
        } else if (it->second) {
            *it->second = value->second; // the newer value replaces the one still waiting, in its buffer
        } else {
            it->second.emplace(value->second);
        }
    }
    dirty.clear();
    retryHeld = false; // a new save is a new try for whatever failed before
    ++handedOver;
    // The caller wakes the writer once the lock is released, or waits for it (Save).
    return handedOver;
}

void KeyValueStore::ReportInMemoryLocked() {
    if (reportedNotOpen) return;
    reportedNotOpen = true;
    if (lockedByAnother)
        Log::Warn("KeyValueStore: the data folder {} belongs to another running copy; {} change(s) kept in "
                  "memory only",
                  lockedFolderAttempt.string(), dirty.size());
    else
        Log::Warn("KeyValueStore: Save() before Open(); {} change(s) kept in memory only", dirty.size());
}

std::uint64_t KeyValueStore::SaveInBackground() {
    std::uint64_t save = 0;
    bool handed = false;
    {
        std::lock_guard lock(mutex);
        if (!db) {
            ReportInMemoryLocked();
            return 0;
        }
        const std::uint64_t before = handedOver;
        save = HandOverLocked();
        // A busy writer looks at the waiting batch when its commit ends: no wake-up call is needed.
        handed = save != before && !writerBusy;
    }
    // Woken after the unlock, the writer does not wake only to wait for the lock this thread holds.
    if (handed) wake.notify_one();
    return save;
}

bool KeyValueStore::Save() {
    std::unique_lock lock(mutex);
    if (!db) {
        ReportInMemoryLocked();
        return false;
    }
    HandOverLocked();
    return FlushLocked(lock);
}

bool KeyValueStore::Flush() {
    std::unique_lock lock(mutex);
    return FlushLocked(lock);
}

bool KeyValueStore::FlushLocked(std::unique_lock<std::mutex>& lock) {
    if (!writer.joinable()) return waiting.empty();
    if (waiting.empty() && !writerBusy) return true;
    // Ask for one fresh attempt, even at changes a failed commit put back.
    const std::uint64_t request = ++flushRequests;
    const std::uint64_t target = handedOver;
    wake.notify_one();
    settled.wait(lock, [&] {
        if (durable >= target && waiting.empty() && !writerBusy) return true;
        return !writerBusy && retryHeld && failedForRequest >= request;
    });
    return durable >= target && waiting.empty();
}

bool KeyValueStore::IsDurable(std::uint64_t save) const {
    std::lock_guard lock(mutex);
    return durable >= save;
}

bool KeyValueStore::WaitDurable(std::uint64_t save) {
    std::unique_lock lock(mutex);
    settled.wait(lock, [&] { return durable >= save || !writer.joinable() || (retryHeld && !writerBusy); });
    return durable >= save;
}

namespace {
// The writer is woken by every save. At the frame's priority the scheduler may hand it the CPU the
// saving thread is running on, so a save would wait out the writer's own work; as a batch thread at a
// lower priority it takes idle time, and it spends most of its life waiting for the disk anyway.
void LowerWriterPriority() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}
} // namespace

void KeyValueStore::StartWriter() {
    stopWriter = false;
    writer = std::thread([this] { WriterLoop(); });
}

void KeyValueStore::StopWriter() {
    {
        std::lock_guard lock(mutex);
        if (!writer.joinable()) return;
        stopWriter = true;
    }
    wake.notify_one();
    writer.join();
    std::lock_guard lock(mutex);
    stopWriter = false;
}

void KeyValueStore::WriterLoop() {
    LowerWriterPriority();
    std::unique_lock lock(mutex);
    for (;;) {
        // A batch put back by a failed commit waits for the next save or flush instead of spinning;
        // when stopping, what is waiting is still tried once.
        wake.wait(lock, [&] {
            return stopWriter || (!waiting.empty() && (!retryHeld || flushRequests > failedForRequest));
        });
        if (waiting.empty() || (stopWriter && retryHeld && flushRequests <= failedForRequest)) {
            if (stopWriter) return;
            continue;
        }
        Batch batch = std::move(waiting);
        waiting.clear();
        const std::uint64_t upTo = handedOver;
        const std::uint64_t forRequest = flushRequests;
        inFlightKeys = batch.size();
        writerBusy = true;
        lock.unlock();
        const bool ok = Commit(batch);
        const std::string problem = ok ? std::string() : db->problem;
        lock.lock();
        writerBusy = false;
        inFlightKeys = 0;
        if (ok) {
            durable = upTo;
            retryHeld = false;
        } else {
            Log::Error("KeyValueStore: saving {} change(s) to {} failed: {}; they stay pending", batch.size(),
                       db->path.string(), problem);
            // Put the changes back under anything newer that arrived meanwhile.
            for (auto& [key, value] : batch)
                waiting.try_emplace(key, std::move(value));
            retryHeld = true;
            failedForRequest = forRequest;
        }
        settled.notify_all();
    }
}

bool KeyValueStore::Commit(const Batch& batch) {
    if (batch.empty()) return true;
    Database& d = *db;
    int rc = d.Run(d.begin);
    for (auto it = batch.begin(); rc == SQLITE_OK && it != batch.end(); ++it) {
        const std::string& key = it->first;
        const std::optional<Value>& value = it->second;
        sqlite3_stmt* stmt = value ? d.upsert : d.remove;
        rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK && value) {
            if (const auto* number = std::get_if<long long>(&*value)) {
                rc = sqlite3_bind_int64(stmt, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(*value);
                rc = sqlite3_bind_text64(stmt, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) {
            // A refused binding would otherwise store NULL in place of the value.
            d.problem = fmt::format("key \"{}\": {}", key, Describe(d.handle, rc));
            sqlite3_clear_bindings(stmt);
            break;
        }
        rc = d.Run(stmt);
    }
    if (rc == SQLITE_OK) rc = d.Run(d.commit);
    if (rc != SQLITE_OK) {
        if (sqlite3_get_autocommit(d.handle) == 0) d.Run(d.rollback);
        return false;
    }
    return true;
}

} // namespace Engine
