/*
 * Checks how Application normalises its frame rate setting and in which order it looks for the
 * assets folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"

#include <cstdlib>
#include <optional>
#include <string>

using Engine::Application;
namespace fs = std::filesystem;

TEST(Application, FrameRateAndTouchSettings) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Zero and negative rates both read back as -1, the value reported before any rate is set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(-30);
    EXPECT_EQ(Application::TargetFrameRate(), -1);

    Application::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Application::MultiTouchEnabled());
    EXPECT_THAT(Application::Version(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

TEST(Application, AssetsFolderFollowsSettingThenEnvironmentThenDefaults) {
    // Copied into a string because the pointer from getenv may not survive the changes below; an
    // empty optional means the variable was not set and is removed again at the end.
    std::optional<std::string> savedAssets;
    if (const char* v = std::getenv("ORVANE_ASSETS_DIR")) savedAssets = v;

    unsetenv("ORVANE_ASSETS_DIR");
    // The test program's folder has no assets/, so the source tree's folder is used.
    EXPECT_EQ(Application::AssetsDir(), fs::path(ORVANE_SOURCE_DIR) / "assets");
    EXPECT_TRUE(fs::is_directory(Application::AssetsDir() / "Localization"));
    setenv("ORVANE_ASSETS_DIR", "/from/env", 1);
    EXPECT_EQ(Application::AssetsDir(), fs::path("/from/env"));
    Application::SetAssetsDir("/from/flag");
    EXPECT_EQ(Application::AssetsDir(), fs::path("/from/flag"));
    // An empty path withdraws the setting, so the environment variable, still set, counts again.
    Application::SetAssetsDir({});
    EXPECT_EQ(Application::AssetsDir(), fs::path("/from/env"));

    savedAssets ? setenv("ORVANE_ASSETS_DIR", savedAssets->c_str(), 1) : unsetenv("ORVANE_ASSETS_DIR");
}
