#pragma once
// The device key-value store: integers and strings by key, kept in one SQLite file.
//
// Reads and writes go to an in-memory view at once. A save makes every change since the last save
// durable in one SQLite transaction (WAL journal, synchronous=FULL), so a crash or a kill at any
// instant leaves exactly the last committed value of every key, never a torn one.
//
// Saving happens on a writer thread, so a frame never waits for the disk:
//   - SaveInBackground() takes the changes since the last save (a copy of each changed value) and hands
//     them to the writer; it returns at once. Changes handed over while the writer is busy wait in one
//     batch in which a newer value of a key replaces the older one: the newest always wins and nothing
//     is reordered (every batch is committed whole, in the order the saves were made).
//   - A commit that fails (the disk is full, another program holds the write lock) is logged and its
//     changes go back to the waiting batch (under any newer value), to be tried again with the next save
//     or flush; nothing is dropped.
//   - Flush() waits until everything handed over is committed (or has failed once more); Save() is a
//     hand-over followed by a flush, and reports whether it all became durable. Close() flushes.
// A kill -9 therefore loses at most what was handed over during the one commit in flight and the
// batch waiting behind it (milliseconds of saves).
//
// Unsaved changes are lost with the process, and `Open` (re)reads the file, dropping them too.
// A value read with the wrong type (GetInt of a string) gives the fallback. A row another program
// wrote as a blob or a real number is read as the text of its bytes (logged), so the key is never
// taken for absent and overwritten unseen. Before `Open` the store
// lives in memory only and a save says so once in the log and returns false. A file SQLite cannot read
// as a database is moved aside (`store.sqlite3.corrupt-<time>`, never deleted), what can still be read
// from it is carried over, and a fresh file is started.
//
// One running copy of the game per data folder: `Open` holds an exclusive lock on
// <folder>/store.lock (an advisory flock, released when the store closes or the process dies). A second
// store opening a folder whose lock is held (another copy of the game) gets false, IsLockedByAnother()
// is true, and it keeps its data in memory only: it never writes over the other copy's progress.
// Nothing here throws; failures are log lines. Every call is thread-safe.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace Engine {

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The process-wide store.
    static KeyValueStore& Instance();
    /// The data folder: the flag if given, else $ORVANE_DATA_DIR, else $XDG_DATA_HOME/orvane, else
    /// ~/.local/share/orvane.
    static std::filesystem::path DefaultFolder(std::optional<std::string> dataDirFlag);
    /// The folder of saved data for this run: as set, else DefaultFolder without a flag.
    static std::filesystem::path DataFolder();
    /// Fixes the saved-data folder (--data-dir); an empty path goes back to the default.
    static void SetDataFolder(const std::filesystem::path& folder);
    /// File name of the database inside the data folder.
    static constexpr const char* FileName = "store.sqlite3";
    /// File name of the lock one running copy of the game holds on its data folder.
    static constexpr const char* LockFileName = "store.lock";

    /// Opens or creates <folder>/store.sqlite3 (creating folders) and loads it; false leaves the store
    /// in memory only (also when another process holds the folder). Flushes and replaces the
    /// in-memory view, dropping unsaved changes.
    bool Open(const std::filesystem::path& folder);
    /// Flushes what was handed to the writer, then closes the file; the in-memory view stays readable.
    void Close();
    /// True while a database file is open.
    bool IsOpen() const;
    /// True when the last Open found its folder locked by another running process.
    bool IsLockedByAnother() const;
    /// The process id written by the copy that holds the folder (0 when unknown or not locked).
    int LockHolder() const;
    /// Path of the open database file (empty when in memory only).
    std::filesystem::path FilePath() const;

    /// The integer under key, or fallback when absent, not an integer, or outside the int range.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// Sets an integer (visible at once, durable after a save).
    void SetInt(std::string_view key, int value);
    /// The string under key, or fallback when absent or not a string.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// Sets a string (any bytes; visible at once, durable after a save).
    void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of either type.
    bool HasKey(std::string_view key) const;
    /// Removes the key (visible at once, durable after a save).
    void DeleteKey(std::string_view key);

    /// Hands every change since the last save to the writer thread and returns at once; returns the
    /// number of the newest save handed over (this one when anything changed; 0 in memory only).
    std::uint64_t SaveInBackground();
    /// Waits until every change handed to the writer is committed; false (after a log line) when some
    /// could not be, in which case they stay pending for the next save.
    bool Flush();
    /// SaveInBackground, then Flush: true once every change is durable.
    bool Save();
    /// True once the save numbered `save` (and every earlier one) is durable.
    bool IsDurable(std::uint64_t save) const;
    /// Blocks until the save numbered `save` is durable or its commit failed; true when durable.
    bool WaitDurable(std::uint64_t save);
    /// Number of keys changed and not yet durable (changed since the last save, or handed over and
    /// still waiting or being written).
    std::size_t PendingChanges() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<long long, std::string>;
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    /// Changes on their way to the file: a key's new value, or nullopt for a removal.
    using Batch = std::map<std::string, std::optional<Value>, std::less<>>;
    struct Database;

    void MarkDirty(std::string_view key);
    /// Says once that saves stay in memory (no Open, or the folder belongs to another copy).
    void ReportInMemoryLocked();
    /// Copies the dirty keys' values into the waiting batch; the caller holds `mutex`, then wakes the writer.
    std::uint64_t HandOverLocked();
    /// Waits for the writer to settle everything handed over; the caller holds `lock` on `mutex`.
    bool FlushLocked(std::unique_lock<std::mutex>& lock);
    void StartWriter();
    void StopWriter();
    void WriterLoop();
    /// Commits one batch in one transaction; false (and Database::problem) on failure.
    bool Commit(const Batch& batch);
    bool AcquireFolderLock(const std::filesystem::path& folder);
    void ReleaseFolderLock();

    mutable std::mutex mutex;
    std::condition_variable wake;    ///< the writer has work, or must stop
    std::condition_variable settled; ///< a commit finished, successfully or not
    Map values;
    std::unordered_set<std::string, Hash, std::equal_to<>> dirty;
    Batch waiting;                      ///< handed over, not yet taken by the writer
    std::size_t inFlightKeys = 0;       ///< keys of the batch being committed
    std::uint64_t handedOver = 0;       ///< number of the newest save handed over
    std::uint64_t durable = 0;          ///< every save up to this number is committed
    bool retryHeld = false;             ///< the waiting batch holds changes of a failed commit
    std::uint64_t flushRequests = 0;    ///< flushes asked for so far
    std::uint64_t failedForRequest = 0; ///< flushes asked for before the last failed commit began
    bool writerBusy = false;
    bool stopWriter = false;
    std::thread writer;
    std::unique_ptr<Database> db; ///< used by the writer thread while it runs
    int lockFd = -1;
    std::filesystem::path lockedFolder;
    std::filesystem::path lockedFolderAttempt;
    bool lockedByAnother = false;
    int lockHolder = 0;
    bool reportedNotOpen = false;
};

} // namespace Engine
