// The game's sounds on a real OpenAL device: OpenAL Soft's "null" output (what CI runs with) behind a
// windowed app on SDL's offscreen video. The device either opens (a real mixer that outputs nowhere) or
// runs silent; both must play every call through without a warning.
#include "support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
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

#include <cstdlib>
#include <optional>
#include <string>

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

} // namespace
