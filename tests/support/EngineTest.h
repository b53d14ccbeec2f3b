#pragma once
// A headless engine for tests: no window, a virtual clock of 1/60 s per frame,
// no start scene, and an assets folder of the test's own when it writes one.
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Testing {

/// A fresh folder under the system temp folder, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path; }
    /// Writes a file (creating folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs n frames.
    void Step(int frames = 1);
    /// Uses a private assets folder (for tests that write their own JSON).
    void UseOwnAssets();
    /// Writes assets/<relative> into the private assets folder.
    void WriteAsset(const std::string& relative, const std::string& text);

    Engine::AppOptions options;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<TempDir> assets;
    std::unique_ptr<TempDir> data;
};

/// A case's description as a test name: "held past the first delay" -> "HeldPastTheFirstDelay".
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool up = true;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return name;
}

} // namespace Testing
