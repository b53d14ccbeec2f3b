// Two copies of the game on one data folder: the second must never write over the first one's progress.
// The first copy (headless, long) holds the folder; it is stopped (SIGSTOP) while the others run, so the
// store's files can only change if one of them writes. A windowed second copy says so in one line and
// exits; a headless one plays on with its progress in memory only, and says that.
#include "integration/GameRun.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The progress document as another program reads it from the store's file ("" when there is none).
std::string StoredDocument(const std::filesystem::path& data) {
    sqlite3* db = nullptr;
    std::string out;
    const std::string file = (data / Engine::KeyValueStore::FileName).string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'Progress'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

int CountLines(const std::string& text, const std::string& what) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        n += line.find(what) != std::string::npos ? 1 : 0;
    return n;
}

TEST(DataFolderLock, ASecondCopyNeverWritesOverTheFirstOnesProgress) {
    Testing::TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string log = (dir.Path() / "first.log").string();
        if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
        execl(ORVANE_EXE_PATH, ORVANE_EXE_PATH, "--headless", "--autoplay", "--frames", "100000000",
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first copy holds the folder once its lock names it, and has saved once the store has the
    // document.
    const std::filesystem::path lock = data / Engine::KeyValueStore::LockFileName;
    bool ready = false;
    for (int i = 0; i < 600 && !ready; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready = ReadText(lock).starts_with(std::to_string(first)) && !StoredDocument(data).empty();
    }
    ASSERT_TRUE(ready) << ReadText(dir.Path() / "first.log");
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const std::string document = StoredDocument(data);
    const std::string before = ReadText(data / Engine::KeyValueStore::FileName) +
                               ReadText(data / (std::string(Engine::KeyValueStore::FileName) + "-wal"));

    const std::filesystem::path windowedLog = dir.Path() / "windowed.log";
    const int windowed = OrvaneTest::RunGame(data, "--frames 30", windowedLog);
    const std::string windowedText = ReadText(windowedLog);
    EXPECT_NE(windowed, 0) << windowedText;
    EXPECT_EQ(CountLines(windowedText, "is already running on the data folder"), 1) << windowedText;
    EXPECT_NE(windowedText.find("(process " + std::to_string(first) + ")"), std::string::npos)
        << windowedText;

    const std::filesystem::path headlessLog = dir.Path() / "headless.log";
    const int headless = OrvaneTest::RunGame(data, "--headless --autoplay --frames 600", headlessLog);
    const std::string headlessText = ReadText(headlessLog);
    EXPECT_EQ(headless, 0) << headlessText;
    EXPECT_EQ(CountLines(headlessText, "keeps its progress in memory only"), 1) << headlessText;

    const std::string after = ReadText(data / Engine::KeyValueStore::FileName) +
                              ReadText(data / (std::string(Engine::KeyValueStore::FileName) + "-wal"));
    EXPECT_TRUE(before == after) << "a second copy wrote into the first one's store";

    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    // The folder is free again once its holder is gone.
    Engine::KeyValueStore store;
    EXPECT_TRUE(store.Open(data));
    EXPECT_GE(store.GetString("Progress").size(), document.size() / 2) << "the first copy's progress";
    store.Close();
}

} // namespace
