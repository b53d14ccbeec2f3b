#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {

class ClipLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("orvane_sounds_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Sounds" / "Ui");
        Write("Sounds/Beep.json", R"({"voices": [{"note": "A5", "duration": 0.05}]})");
        Write("Sounds/Ui/Tick.json", R"({"voices": [{"note": "A6", "duration": 0.01}]})");
        // Left torn by an editor: not JSON, so nothing in it can play.
        Write("Sounds/Broken.json", R"({"voices": [{"wave": "hum"})");
        auto clip = AudioClip::Create("rec", 1, 8000, std::vector<std::int16_t>(80, 1000));
        WriteWav(*clip, root / "Sounds" / "Both.wav");
        Write("Sounds/Both.json", R"({"voices": [{}]})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
        // Make each write visible to a modification-time check even within one clock tick.
        static int bump = 0;
        std::filesystem::last_write_time(root / rel, std::filesystem::file_time_type::clock::now() +
                                                         std::chrono::seconds(++bump));
    }

    std::filesystem::path root;
};

} // namespace

TEST_F(ClipLibraryTest, LoadsOnceAndCaches) {
    ClipLibrary lib(root);
    ClipPtr a = lib.Load("Sounds/Beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(lib.Load("Sounds/Beep"), a);
    EXPECT_TRUE(lib.Load("Sounds/Ui/Tick"));
    EXPECT_EQ(lib.List(),
              (std::vector<std::string>{"Sounds/Beep", "Sounds/Both", "Sounds/Broken", "Sounds/Ui/Tick"}));
}

TEST_F(ClipLibraryTest, MissingBrokenAndUnsafePathsGiveNoneAndOneLineEach) {
    ClipLibrary lib(root);
    Engine::Log::Capture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(lib.Load("Sounds/Nope"));
        EXPECT_FALSE(lib.Load("Sounds/Broken"));
        EXPECT_FALSE(lib.Load("../Sounds/Beep"));
        EXPECT_FALSE(lib.Load("/etc/passwd"));
    }
    EXPECT_EQ(log.Count("sound \"Sounds/Nope\" not found"), 1);
    EXPECT_EQ(log.Count("Broken.json: /voices/0: not valid JSON"), 1);
    EXPECT_EQ(log.Count("\"../Sounds/Beep\": not a resource path"), 1);
    EXPECT_EQ(log.Count("\"/etc/passwd\": not a resource path"), 1);
}

TEST_F(ClipLibraryTest, ARecordingWinsOverARecipe) {
    ClipLibrary lib(root);
    ClipPtr clip = lib.Load("Sounds/Both");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->SampleRate(), 8000);
}

TEST_F(ClipLibraryTest, ReloadPicksUpEditsAndKeepsTheLastGoodSoundOnAMistake) {
    ClipLibrary lib(root);
    ClipPtr before = lib.Load("Sounds/Beep");
    ASSERT_TRUE(before);
    EXPECT_EQ(lib.ReloadChanged(), 0);

    Write("Sounds/Beep.json", R"({"voices": [{"note": "A5", "duration": 0.5}]})");
    EXPECT_EQ(lib.ReloadChanged(), 1);
    ClipPtr after = lib.Load("Sounds/Beep");
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_GT(after->LengthSeconds(), before->LengthSeconds());

    Write("Sounds/Beep.json", R"({"voices": [{"note": "A5", "dura)");
    Engine::Log::Capture log;
    EXPECT_EQ(lib.ReloadChanged(), 0);
    EXPECT_EQ(lib.Load("Sounds/Beep"), after);
    EXPECT_TRUE(log.Contains("reload failed, keeping the previous version"));
}
