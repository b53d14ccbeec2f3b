#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

using Engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvane-kv-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / KeyValueStore::FileName; }
    std::string ReadBytes(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("store.sqlite3.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                out.push_back(e.path());
        }
        return out;
    }

    fs::path dir;
};

// A value whose every byte depends on n, so a mix of two versions cannot pass for either.
std::string Numbered(int n) {
    return "v" + std::to_string(n) + ":" + std::string(20000, static_cast<char>('a' + n % 26)) + ":" +
           std::to_string(n);
}

// The n of a value made by Numbered, or nullopt when it is not exactly such a value.
std::optional<int> ParseNumbered(const std::string& s) {
    if (s.size() < 4 || s[0] != 'v') return std::nullopt;
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const int n = std::atoi(s.substr(1, colon - 1).c_str());
    return s == Numbered(n) ? std::optional<int>(n) : std::nullopt;
}

} // namespace

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopenOnlyWhenSaved) {
    const std::string binary("nul\0inside\xff\xfe", 13);
    const std::string big(1 << 20, 'x');
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir / "nested" / "folder"));
        store.SetInt("int", -42);
        store.SetInt("max", INT32_MAX);
        store.SetString("text", "Прогресс {\"a\":1}");
        store.SetString("empty", "");
        store.SetString("binary", binary);
        store.SetString("big", big);
        store.SetString("", "empty key");
        EXPECT_EQ(store.GetInt("int"), -42); // visible before any save
        EXPECT_EQ(store.PendingChanges(), 7u);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(store.PendingChanges(), 0u);

        store.SetInt("int", 7);          // changed, not saved
        store.SetString("unsaved", "x"); // added, not saved
        store.DeleteKey("text");         // deleted, not saved
        EXPECT_EQ(store.GetInt("int"), 7);
        EXPECT_FALSE(store.HasKey("text"));
        store.Close();
        EXPECT_EQ(store.GetInt("int"), 7); // the view stays readable after close
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / "nested" / "folder"));
    EXPECT_EQ(store.GetInt("int"), -42);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetString("text"), "Прогресс {\"a\":1}");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_EQ(store.GetString("binary"), binary);
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.PendingChanges(), 0u);
}

TEST_F(KeyValueStoreTest, DeleteAndTypeChangesAreSaved) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir));
        store.SetString("gone", "x");
        store.SetInt("kind", 5);
        store.SetString("never", "y");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("gone");
        store.SetString("kind", "now a text");
        store.DeleteKey("never");
        store.SetString("never", "back"); // deleted and set again within one save
        store.DeleteKey("absent");        // deleting what is not there is harmless
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("gone", "fb"), "fb");
    EXPECT_EQ(store.GetString("kind"), "now a text");
    EXPECT_EQ(store.GetString("never"), "back");
}

TEST_F(KeyValueStoreTest, WrongTypeReadsAsTheFallback) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetString("text", "12");
    store.SetInt("number", 12);
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetString("number", "fb"), "fb");
    EXPECT_EQ(store.GetInt("missing", 3), 3);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    ASSERT_TRUE(store.Save());
    store.Close();

    // Values this program never writes: a 64-bit number gives the fallback, a real or a blob reads as
    // the text of its bytes (the key's owner sees the odd value), a null as absent.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO kv VALUES ('wide', 9000000000), ('real', 1.5), ('blob', x'00ff'), "
                           "('null', NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    Engine::Log::Capture capture;
    ASSERT_TRUE(store.Open(dir));
    EXPECT_EQ(store.GetInt("wide", -2), -2);
    EXPECT_EQ(store.GetInt("real", -2), -2);
    EXPECT_EQ(store.GetString("real"), "1.5");
    EXPECT_TRUE(store.HasKey("blob"));
    EXPECT_EQ(store.GetString("blob"), std::string("\0\xff", 2));
    EXPECT_FALSE(store.HasKey("null"));
    EXPECT_TRUE(capture.Contains("key \"blob\" holds a blob"));
    EXPECT_EQ(store.GetInt("number"), 12);
}

TEST_F(KeyValueStoreTest, WithoutOpenItWorksInMemoryAndSaveSaysSoOnce) {
    KeyValueStore store;
    Engine::Log::Capture capture;
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(capture.Count("Save() before Open()"), 1);
    EXPECT_FALSE(store.IsOpen());

    // A data folder that cannot be made (a file is in the way): memory only, with a reason.
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "file";
    EXPECT_FALSE(store.Open(dir / "blocker" / "sub"));
    EXPECT_TRUE(capture.Contains("cannot create data folder"));
    store.SetInt("b", 2);
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_FALSE(store.Save());
}

TEST_F(KeyValueStoreTest, GarbageFileIsKeptAsideAndAFreshStoreStarts) {
    fs::create_directories(dir);
    std::string garbage;
    for (int i = 0; i < 400; ++i)
        garbage += "this is not a database, just text " + std::to_string(i) + "\n";
    std::ofstream(File(), std::ios::binary) << garbage;
    std::ofstream(dir / "store.sqlite3-wal", std::ios::binary) << "old journal";

    Engine::Log::Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    EXPECT_TRUE(capture.Contains(File().string() + " is damaged"));
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), garbage);                         // never deleted, byte for byte
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "old journal"); // the journal goes with its file
    EXPECT_TRUE(capture.Contains(aside[0].filename().string()));

    store.SetString("fresh", "start");
    ASSERT_TRUE(store.Save());
    store.Close();
    capture.Clear();
    ASSERT_TRUE(store.Open(dir));
    EXPECT_EQ(store.GetString("fresh"), "start");
    EXPECT_FALSE(capture.Contains("damaged"));
}

TEST_F(KeyValueStoreTest, DamagedPageKeepsWhatIsStillReadable) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir));
        for (int i = 0; i < 300; ++i)
            store.SetString(fmt::format("key{:03}", i), std::string(900, 'a' + i % 26));
        ASSERT_TRUE(store.Save());
    } // the last connection folds the journal into the file
    ASSERT_FALSE(fs::exists(dir / "store.sqlite3-wal"));
    {
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 20);
        const std::string noise(4096, '\xff');
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }

    Engine::Log::Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    EXPECT_TRUE(capture.Contains("is damaged"));
    ASSERT_EQ(SetAside().size(), 1u);
    int kept = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string key = fmt::format("key{:03}", i);
        if (!store.HasKey(key)) continue;
        ++kept;
        ASSERT_EQ(store.GetString(key), std::string(900, 'a' + i % 26)) << key;
    }
    // Only the keys on the broken page are gone: reading back from the far end recovers the rest.
    EXPECT_LT(kept, 300);
    EXPECT_GE(kept, 280);
    EXPECT_EQ(store.PendingChanges(), 0u); // carried into the fresh file at once
    store.Close();
    ASSERT_TRUE(store.Open(dir));
    int reopened = 0;
    for (int i = 0; i < 300; ++i)
        reopened += store.HasKey(fmt::format("key{:03}", i)) ? 1 : 0;
    EXPECT_EQ(reopened, kept);
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsChangesPendingForTheNextSave) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("n", 1);
    ASSERT_TRUE(store.Save());

    // Another connection holds the write lock, as a second process or a tool would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("n", 2);
    {
        Engine::Log::Capture capture;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(capture.Contains("they stay pending"));
    }
    EXPECT_EQ(store.GetInt("n"), 2);
    EXPECT_EQ(store.PendingChanges(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(dir));
    EXPECT_EQ(store.GetInt("n"), 2);
}

// A value as another connection reads it from the file (what a kill would leave).
std::optional<std::string> ReadFromFile(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Saves handed to the writer one after another, while a reader watches the file: what it sees only ever
// moves forward, and after the flush the file holds the last text.
TEST_F(KeyValueStoreTest, TheWriterKeepsTheOrderAndNeverLosesTheLastSave) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetString("doc", Numbered(0));
    ASSERT_TRUE(store.Save());

    std::atomic<bool> done{false};
    std::vector<int> seen;
    std::thread reader([&] {
        while (!done) {
            if (auto text = ReadFromFile(File(), "doc")) {
                const std::optional<int> n = ParseNumbered(*text);
                seen.push_back(n.value_or(-1)); // -1: a torn or foreign value
            }
        }
    });
    store.SetString("doc", Numbered(1));
    const std::uint64_t first = store.SaveInBackground();
    for (int n = 2; n <= 101; ++n) { // a burst: most of these wait behind a commit and are replaced
        store.SetString("doc", Numbered(n));
        store.SetInt("count", n);
        store.SaveInBackground();
    }
    EXPECT_EQ(store.GetString("doc"), Numbered(101)); // the in-memory view never waits
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.IsDurable(first));
    EXPECT_EQ(store.PendingChanges(), 0u);
    done = true;
    reader.join();

    EXPECT_EQ(ReadFromFile(File(), "doc"), Numbered(101));
    EXPECT_EQ(ReadFromFile(File(), "count"), "101");
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "a later save was overtaken by an earlier one";
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), -1) == seen.end()) << "the reader saw a torn value";
    store.Close();
    ASSERT_TRUE(store.Open(dir));
    EXPECT_EQ(store.GetInt("count"), 101);
}

// A background save the disk refuses: logged, kept, and written with the next try; a newer text given in
// the meantime wins.
TEST_F(KeyValueStoreTest, ABackgroundSaveThatCannotBeWrittenIsKeptForTheNextTry) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetString("doc", Numbered(1));
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Engine::Log::Capture capture;
        store.SetString("doc", Numbered(2));
        const std::uint64_t save = store.SaveInBackground();
        EXPECT_FALSE(store.WaitDurable(save));
        EXPECT_TRUE(capture.Contains("they stay pending"));
        EXPECT_FALSE(store.Flush()) << "the flush tried again, and the lock is still held";
    }
    EXPECT_EQ(store.PendingChanges(), 1u);
    store.SetString("doc", Numbered(3)); // newer than the one that failed
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.SaveInBackground();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadFromFile(File(), "doc"), Numbered(3));

    // A failure that no later save follows is still written by the flush of a quit.
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("doc", Numbered(4));
    {
        Engine::Log::Capture quiet;
        EXPECT_FALSE(store.WaitDurable(store.SaveInBackground()));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Close();
    EXPECT_EQ(ReadFromFile(File(), "doc"), Numbered(4));
}

// One running copy per data folder: a second store on the folder refuses to write and says whose it is.
TEST_F(KeyValueStoreTest, ASecondStoreOnAHeldFolderKeepsItsDataInMemory) {
    KeyValueStore first;
    ASSERT_TRUE(first.Open(dir));
    first.SetString("doc", "first");
    ASSERT_TRUE(first.Save());

    KeyValueStore second;
    EXPECT_FALSE(second.Open(dir));
    EXPECT_TRUE(second.IsLockedByAnother());
    EXPECT_EQ(second.LockHolder(), getpid());
    EXPECT_FALSE(second.IsOpen());
    second.SetString("doc", "second");
    {
        Engine::Log::Capture capture;
        EXPECT_FALSE(second.Save());
        EXPECT_TRUE(capture.Contains("belongs to another running copy"));
    }
    EXPECT_EQ(ReadFromFile(File(), "doc"), "first");

    first.Close(); // the lock goes with the store (or with the process)
    EXPECT_TRUE(second.Open(dir));
    EXPECT_FALSE(second.IsLockedByAnother());
    EXPECT_EQ(second.GetString("doc"), "first");
}

// A writer killed at random moments, each save a whole 20 KB value and a counter in one transaction:
// after every kill the file holds exactly one committed pair, at least the last one reported.
TEST_F(KeyValueStoreTest, KillDuringSavesLeavesTheLastCommittedValue) {
    std::mt19937 rng(std::random_device{}());
    int expectedAtLeast = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            KeyValueStore store;
            if (!store.Open(dir)) _exit(2);
            for (int n = store.GetInt("counter") + 1;; ++n) {
                store.SetString("value", Numbered(n));
                store.SetInt("counter", n);
                if (!store.Save()) _exit(3);
                if (write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
            }
        }
        close(fds[1]);
        int reported = 0, n = 0;
        ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "writer never saved";
        reported = n;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 30000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            reported = n;
        close(fds[0]);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir));
        const std::optional<int> stored = ParseNumbered(store.GetString("value"));
        ASSERT_TRUE(stored.has_value()) << "torn value of " << store.GetString("value").size() << " bytes";
        EXPECT_EQ(store.GetInt("counter"), *stored); // both keys come from the same transaction
        EXPECT_GE(*stored, reported);
        EXPECT_LE(*stored, reported + 1); // the one commit that may not have been reported yet
        EXPECT_GE(*stored, expectedAtLeast);
        expectedAtLeast = *stored;
    }
}

TEST(KeyValueStoreFolder, FlagThenEnvironmentThenXdgThenHome) {
    const char* names[] = {"ORVANE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;

    setenv("ORVANE_DATA_DIR", "/env/data", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(KeyValueStore::DefaultFolder(std::string("/flag")), fs::path("/flag"));
    EXPECT_EQ(KeyValueStore::DefaultFolder(std::nullopt), fs::path("/env/data"));
    unsetenv("ORVANE_DATA_DIR");
    EXPECT_EQ(KeyValueStore::DefaultFolder(std::nullopt), fs::path("/xdg/orvane"));
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(KeyValueStore::DefaultFolder(std::nullopt), fs::path("/home/player/.local/share/orvane"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::DefaultFolder(std::string()), fs::path("/home/player/.local/share/orvane"));
    // The run's folder is the setting (--data-dir) while one is set, else the default search.
    EXPECT_EQ(KeyValueStore::DataFolder(), fs::path("/home/player/.local/share/orvane"));
    KeyValueStore::SetDataFolder("/data/flag");
    EXPECT_EQ(KeyValueStore::DataFolder(), fs::path("/data/flag"));
    KeyValueStore::SetDataFolder({});
    EXPECT_EQ(KeyValueStore::DataFolder(), fs::path("/home/player/.local/share/orvane"));

    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}
