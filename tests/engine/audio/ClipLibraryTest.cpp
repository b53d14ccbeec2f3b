/*
 * Runs ClipLibrary against a throwaway resource tree on disk: lookup by path without extension,
 * caching, one log line per failure, reload after edits, background requests and the disk cache.
 * The fixture writes recipes and one recording, and each test then builds its own library on that
 * root. The cache tests build a second library over the same cache folder, so whatever it returns
 * without rendering must have come from disk. A log capture has to exist before the loads whose
 * messages it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {

class ClipLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, so tests run in
        // parallel processes do not see each other's files and TearDown removes only this test's
        // tree.
        root = std::filesystem::temp_directory_path() /
               ("orvane_sounds_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Sounds" / "Ui");
        Write("Sounds/Beep.json", R"({"voices": [{"note": "A5", "duration": 0.05}]})");
        Write("Sounds/Ui/Tick.json", R"({"voices": [{"note": "A6", "duration": 0.01}]})");
        // Left torn by an editor: not JSON, so nothing in it can play.
        Write("Sounds/Broken.json", R"({"voices": [{"wave": "hum"})");
        // 80 mono frames at 8000 Hz make a 10 ms recording. It shares its stem with Both.json, and
        // the unusual rate is what later tells which of the two was loaded.
        auto clip = AudioClip::Create("rec", 1, 8000, std::vector<std::int16_t>(80, 1000));
        WriteWav(*clip, root / "Sounds" / "Both.wav");
        Write("Sounds/Both.json", R"({"voices": [{}]})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
        // Make each write visible to a modification-time check even within one clock tick.
        static int bump = 0;
        // The counter is static, so it keeps growing over all writes in the process. When the
        // reload test runs alone, Beep.json is stamped now + 1 s in SetUp and now + 5 s at its
        // first edit, a clear difference however fast the test runs.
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
    // The list is sorted and without extensions. Both appears once although it has a .wav and a
    // .json, and Broken appears although it cannot be loaded.
    EXPECT_EQ(lib.List(),
              (std::vector<std::string>{"Sounds/Beep", "Sounds/Both", "Sounds/Broken", "Sounds/Ui/Tick"}));
}

TEST_F(ClipLibraryTest, MissingBrokenAndUnsafePathsGiveNoneAndOneLineEach) {
    ClipLibrary lib(root);
    Engine::Log::Capture log;
    // Three rounds of the same failures against counts of exactly 1 below: a repeated failure must
    // stay quiet, or a sound requested every frame would flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(lib.Load("Sounds/Nope"));
        EXPECT_FALSE(lib.Load("Sounds/Broken"));
        // One path climbs out of the root and the other is absolute. Both are refused for their
        // form, with a message different from that of a missing sound.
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
    // Nothing has been edited yet, so the count is 0. Without this check, the 1 after the edit
    // could come from a reload that happens every time.
    EXPECT_EQ(lib.ReloadChanged(), 0);

    Write("Sounds/Beep.json", R"({"voices": [{"note": "A5", "duration": 0.5}]})");
    EXPECT_EQ(lib.ReloadChanged(), 1);
    ClipPtr after = lib.Load("Sounds/Beep");
    ASSERT_TRUE(after);
    // A reload makes a new clip instead of changing the old one, so a holder of the earlier
    // pointer can go on reading it, as the next line does.
    EXPECT_NE(after, before);
    EXPECT_GT(after->LengthSeconds(), before->LengthSeconds());

    Write("Sounds/Beep.json", R"({"voices": [{"note": "A5", "dura)");
    Engine::Log::Capture log;
    // A failed reload is not counted, and the path still yields the clip from the last good edit.
    EXPECT_EQ(lib.ReloadChanged(), 0);
    EXPECT_EQ(lib.Load("Sounds/Beep"), after);
    EXPECT_TRUE(log.Contains("reload failed, keeping the previous version"));
}

namespace {

bool SameSamples(const AudioClip& a, const AudioClip& b) {
    // The four-iterator form of std::equal also compares the lengths, so a clip that is merely a
    // prefix of the other does not match.
    return a.Channels() == b.Channels() && a.SampleRate() == b.SampleRate() &&
           std::equal(a.Samples().begin(), a.Samples().end(), b.Samples().begin(), b.Samples().end());
}

/// Waits (a few seconds at most) until the worker has made the clip.
ClipPtr WaitForRequest(ClipLibrary& lib, const std::string& path) {
    for (int i = 0; i < 2000; ++i) {
        ClipRequest r = lib.Request(path);
        // Stops on a finished clip or on a request that is no longer pending, which means failure.
        // Null therefore stands for both failure and timeout; a caller that must tell them apart
        // checks Pending afterwards.
        if (r.Clip || !r.Pending) return r.Clip;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

} // namespace

// Nothing is rendered to learn a length, a request never waits for the worker, and a clip rendered once
// comes back from the disk cache in the next library (the next run).
TEST_F(ClipLibraryTest, LengthsComeFromTheRecipeAndRenderedClipsComeBackFromTheDiskCache) {
    const std::filesystem::path cache = root / "cache";
    ClipPtr first;
    {
        ClipLibrary lib(root, cache);
        const std::optional<float> length = lib.Length("Sounds/Ui/Tick");
        ASSERT_TRUE(length);
        EXPECT_GT(*length, 0.0f);
        EXPECT_EQ(lib.RenderedCount(), 0);
        EXPECT_FALSE(lib.Length("Sounds/Nope"));

        const ClipRequest asked = lib.Request("Sounds/Beep");
        // Either answer is right: the worker may already have finished by the time the request
        // returns.
        EXPECT_TRUE(asked.Clip || asked.Pending);
        first = WaitForRequest(lib, "Sounds/Beep");
        ASSERT_TRUE(first);
        EXPECT_EQ(lib.Load("Sounds/Beep"), first);
        // Request and Load share one clip, so the sound was rendered once, not once for each way
        // of asking.
        EXPECT_EQ(lib.RenderedCount(), 1);
        EXPECT_EQ(WaitForRequest(lib, "Sounds/Broken"), nullptr); // the worker finds the fault
        EXPECT_FALSE(lib.Request("Sounds/Broken").Pending);
    }
    // The first library is gone by now and its in-memory clips with it; only the cache folder is
    // shared.
    ClipLibrary again(root, cache);
    ClipPtr second = again.Load("Sounds/Beep");
    ASSERT_TRUE(second);
    EXPECT_EQ(again.RenderedCount(), 0) << "read back from the cache, not rendered";
    EXPECT_TRUE(SameSamples(*first, *second));
}

// A cache file that does not belong to its key, or whose samples were damaged, is never played: the
// clip is rendered again and the file written over.
TEST_F(ClipLibraryTest, ACacheEntryThatDoesNotMatchItsKeyOrItsContentIsRebuilt) {
    const std::filesystem::path cache = root / "cache";
    ClipPtr good;
    {
        ClipLibrary lib(root, cache);
        good = lib.Load("Sounds/Beep");
        ASSERT_TRUE(good);
    }
    // Read in binary because the key is computed from the exact text of the recipe; a converted
    // line ending would give another key and so another file name.
    std::ifstream in(root / "Sounds/Beep.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ClipCache store(cache);
    const ClipKey key = ClipCache::KeyOf(text, Synth::Version);
    const std::filesystem::path file = store.FileOf(key);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto wholeSize = std::filesystem::file_size(file);

    struct Damage {
        const char* name;
        std::function<void()> apply;
    };
    // As many frames as the good clip but every sample 7, so playing this entry by mistake would
    // show up in SameSamples.
    const ClipPtr other =
        AudioClip::Create("other", 1, 44100, std::vector<std::int16_t>(good->FrameCount(), 7));
    // The cases run in order on the same file. Each starts from a whole entry because the load in
    // the round before has written it over.
    const std::vector<Damage> damages = {
        {"a flipped sample",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             // Opening for both reading and writing keeps the contents, so one byte near the end
             // changes while the file size stays the same.
             f.seekp(static_cast<std::streamoff>(wholeSize - 3));
             f.put('\x55');
         }},
        {"cut short", [&] { std::filesystem::resize_file(file, wholeSize - 100); }},
        {"another recipe's entry under this name",
         [&] {
             // A trailing blank leaves the recipe's meaning alone but changes its key. The entry
             // is well formed and only its name is wrong after the rename.
             const ClipKey foreign = ClipCache::KeyOf(text + " ", Synth::Version);
             ASSERT_TRUE(store.Write(foreign, *other));
             std::filesystem::rename(store.FileOf(foreign), file);
         }},
        {"an older synthesiser's entry",
         [&] {
             ClipKey old = key;
             old.Version = Synth::Version - 1;
             ASSERT_TRUE(store.Write(old, *other)); // under its own name, then moved onto this one
             std::filesystem::rename(store.FileOf(old), file);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        d.apply();
        Engine::Log::Capture log;
        // A new library each round, so the clip cannot come from memory and the damaged file has
        // to be looked at.
        ClipLibrary lib(root, cache);
        ClipPtr clip = lib.Load("Sounds/Beep");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(SameSamples(*clip, *good));
        EXPECT_EQ(lib.RenderedCount(), 1);
        EXPECT_TRUE(log.Contains("rendering it again"));
        // Reads the file directly, past the library, to show that the entry on disk was repaired
        // and not just the clip in memory.
        ClipPtr rewritten = store.Read(key, "check");
        ASSERT_TRUE(rewritten) << "the entry was written over";
        EXPECT_TRUE(SameSamples(*rewritten, *good));
    }
}
