// The game's sounds on a real OpenAL device: OpenAL Soft's "null" output (what CI runs with) behind a
// windowed app on SDL's offscreen video. The device either opens (a real mixer that outputs nowhere) or
// runs silent; both must play every call through without a warning. With an open output, clips are
// made on the clip library's worker while the frames go on.
#include "support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSource.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/gameplay/GeneralParameters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

using namespace Orvane;

namespace {

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> before;
};

TEST(AudioOnARealDevice, TheNullOutputPlaysSoundsAndMusicWithoutAComplaint) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv openal("ALSOFT_DRIVERS", "null");
    ScopedEnv threads("LP_NUM_THREADS", "2");
    Testing::TempDir data;
    Engine::AppOptions options;
    options.headless = false;
    options.virtualClock = true;
    options.startScene = "";
    options.dataDir = data.Path();
    options.width = 90;
    options.height = 160;
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    Engine::App app(options);
    if (!app.Init()) GTEST_SKIP() << "no offscreen window on this machine";
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    ASSERT_NE(system, nullptr);

    std::vector<std::string> complaints;
    const int listener = Engine::Log::AddListener([&](Engine::Log::Level level, std::string_view text) {
        if (level >= Engine::Log::Level::Warn) complaints.emplace_back(text);
    });
    auto* manager = Engine::GameObject::Create("AudioManager")->AddComponent<Audio::AudioManager>();
    app.Frame();
    const GeneralParameters& general = Global::GeneralParameters();
    Engine::Ref<Engine::GameObject> hit = general.HitSound().Play();
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->GetComponent<Audio::AudioSource>()->IsPlaying());
    manager->PlayMainMusic();
    ASSERT_NE(manager->CurrentMusicObject(), nullptr);
    for (int i = 0; i < 30; ++i)
        app.Frame();
    EXPECT_FALSE(hit);
    EXPECT_TRUE(manager->CurrentMusicObject()->GetComponent<Audio::AudioSource>()->IsPlaying());
    manager->SetMusicEnabled(false);
    app.Frame();
    EXPECT_EQ(manager->CurrentMusicObject(), nullptr);
    EXPECT_EQ(system->Device().ActiveVoices(), 0);
    Engine::Log::RemoveListener(listener);
    for (const std::string& line : complaints)
        ADD_FAILURE() << line;

    Statics::ResetAll();
    EventBus::ClearAllListeners();
    app.Shutdown();
}

// A clip that takes a while to make (a long recipe, rendered on the clip library's worker): a one-shot
// played before it is ready waits its short while and is then skipped; a looped sound starts when the
// clip arrives; the frames never wait; and the clip lands in the data folder's cache.
TEST(AudioOnARealDevice, ASoundWhoseClipIsStillBeingMadeStartsLateOrIsSkipped) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv openal("ALSOFT_DRIVERS", "null");
    ScopedEnv threads("LP_NUM_THREADS", "2");
    Testing::TempDir data, assets;
    // 40 s of eight detuned, filtered saw layers: seconds of rendering in a test build.
    std::string layers;
    for (int i = 0; i < 8; ++i)
        layers += std::string(i ? "," : "") + R"({"wave": "saw", "detune": )" + std::to_string(i * 7) +
                  R"(, "lowpass": {"from": 8000, "to": 400, "time": 30}, "poles": 4})";
    assets.Write("Sounds/Long.json", R"({"channels": 2, "length": 40, "instruments": {"pad": {"layers": [)" +
                                         layers +
                                         R"(]}}, "voices": [{"instrument": "pad", "duration": 39}]})");
    Engine::Application::SetAssetsDir(assets.Path());
    Engine::AppOptions options;
    options.headless = false;
    options.virtualClock = true;
    options.startScene = "";
    options.dataDir = data.Path();
    options.width = 90;
    options.height = 160;
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    Engine::App app(options);
    if (!app.Init()) {
        Engine::Application::SetAssetsDir({});
        GTEST_SKIP() << "no offscreen window on this machine";
    }
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    ASSERT_NE(system, nullptr);
    if (!system->CanBeHeard()) {
        app.Shutdown();
        Engine::Application::SetAssetsDir({});
        GTEST_SKIP() << "the null output did not open: nothing is made when nothing is heard";
    }

    auto* shot = Engine::GameObject::Create("Shot")->AddComponent<Audio::AudioSource>();
    shot->SetClip("Sounds/Long");
    EXPECT_NEAR(shot->ClipLength(), 40.0f, 1e-3f) << "the length comes from the recipe";
    EXPECT_EQ(shot->Clip(), nullptr);
    shot->Play();
    EXPECT_TRUE(shot->IsWaitingForClip());
    EXPECT_TRUE(shot->IsPlaying());
    for (int i = 0; i < 30; ++i) // half a second of game time, far quicker than the render
        app.Frame();
    EXPECT_FALSE(shot->IsWaitingForClip());
    EXPECT_FALSE(shot->IsPlaying()) << "a one-shot this late is skipped";
    EXPECT_EQ(system->Device().ActiveVoices(), 0);

    auto* loop = Engine::GameObject::Create("Loop")->AddComponent<Audio::AudioSource>();
    loop->SetClip("Sounds/Long");
    loop->SetLoop(true);
    loop->Play();
    for (int i = 0; i < 6000 && loop->IsWaitingForClip(); ++i) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(loop->IsWaitingForClip());
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(system->Device().ActiveVoices(), 1);
    ASSERT_NE(loop->Clip(), nullptr);
    EXPECT_EQ(system->Clips().RenderedCount(), 1);
    const auto cache = data.Path() / "cache" / "sounds";
    EXPECT_TRUE(std::filesystem::exists(cache) && !std::filesystem::is_empty(cache));

    Statics::ResetAll();
    EventBus::ClearAllListeners();
    app.Shutdown();
    Engine::Application::SetAssetsDir({});
}

} // namespace
