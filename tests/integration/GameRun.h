#pragma once
// Helpers of the whole-game tests: run the real executable on a data folder and read what it saved.
#include "engine/scene/Reflect.h"
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace OrvaneTest {

/// Runs `orvane <flags> --data-dir <dataDir>` with its output in `log`; returns the exit status.
inline int RunGame(const std::filesystem::path& dataDir, const std::string& flags, const std::filesystem::path& log) {
    const std::string command = std::string("'") + ORVANE_EXE_PATH + "' " + flags + " --data-dir '" +
                                dataDir.string() + "' > '" + log.string() + "' 2>&1";
    return std::system(command.c_str());
}

/// The progress document the game stored in `dataDir` (null when there is none).
inline Engine::Json StoredProgress(const std::filesystem::path& dataDir) {
    Engine::KeyValueStore store;
    EXPECT_TRUE(store.Open(dataDir));
    auto json = Engine::ParseJson(store.GetString("Progress"), "Progress");
    store.Close();
    return json ? *json : Engine::Json();
}

} // namespace OrvaneTest
