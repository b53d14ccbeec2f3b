#pragma once
// The device key-value store: integers and strings by key, kept in one SQLite file.
//
// Reads and writes go to an in-memory view at once; `Save()` makes every change since the last save
// durable in one SQLite transaction (WAL journal, synchronous=FULL), so a crash or a kill at any
// instant leaves exactly the last committed value of every key, never a torn one. Unsaved changes are
// lost with the process, and `Open` (re)reads the file, dropping them too.
// A value read with the wrong type (GetInt of a string) gives the fallback. A row another program
// wrote as a blob or a real number is read as the text of its bytes (logged), so the key is never
// taken for absent and overwritten unseen. Before `Open` the store
// lives in memory only and `Save()` says so once in the log and returns false. A file SQLite cannot read
// as a database is moved aside (`store.sqlite3.corrupt-<time>`, never deleted), what can still be read
// from it is carried over, and a fresh file is started. Nothing here throws; failures are log lines.
// Thread-safe, though the game uses it from the main thread only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

    /// Opens or creates <folder>/store.sqlite3 (creating folders) and loads it; false leaves the store
    /// in memory only. Replaces the in-memory view, dropping unsaved changes.
    bool Open(const std::filesystem::path& folder);
    /// Closes the file without saving; the in-memory view stays readable.
    void Close();
    /// True while a database file is open.
    bool IsOpen() const;
    /// Path of the open database file (empty when in memory only).
    std::filesystem::path FilePath() const;

    /// The integer under key, or fallback when absent, not an integer, or outside the int range.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// Sets an integer (visible at once, durable after Save).
    void SetInt(std::string_view key, int value);
    /// The string under key, or fallback when absent or not a string.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// Sets a string (any bytes; visible at once, durable after Save).
    void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of either type.
    bool HasKey(std::string_view key) const;
    /// Removes the key (visible at once, durable after Save).
    void DeleteKey(std::string_view key);
    /// Commits every change since the last save in one transaction; false (and a log line) on failure,
    /// in which case the changes stay pending for the next Save.
    bool Save();
    /// Number of keys changed since the last successful Save.
    std::size_t PendingChanges() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<long long, std::string>;
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    struct Database;

    void MarkDirty(std::string_view key);
    void CloseLocked();
    bool SaveLocked();

    mutable std::mutex mutex;
    Map values;
    std::unordered_set<std::string, Hash, std::equal_to<>> dirty;
    std::unique_ptr<Database> db;
    bool reportedNotOpen = false;
};

} // namespace Engine
