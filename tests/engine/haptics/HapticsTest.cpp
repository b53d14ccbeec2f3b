/*
 * Checks haptic presets as plain data first (names and step patterns), then through the service,
 * with no device and with a virtual SDL controller. The pad's rumble callback appends each motor
 * command to a vector in the fixture, where the tests read the outcome. Patterns are advanced by
 * passing time to Update, so no test has to wait. The fixture attaches the pad before a test body
 * builds its service.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

using namespace Engine::Haptics;

namespace {

// None is left out because its pattern is empty and would fail the energy check below. A new
// preset is covered only once it is added here by hand.
constexpr HapticPreset AllPresets[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact};

// Weighs each step by its stronger motor: 0.5 low and 0.2 high for 0.1 s count 0.05, and a pause
// counts nothing.
float Energy(HapticPreset p) {
    float e = 0.0f;
    for (const RumbleStep& s : PresetPattern(p))
        e += std::max(s.Low, s.High) * s.Seconds;
    return e;
}

// A virtual SDL game controller that records what its motors are told.
struct Motors {
    std::vector<std::pair<Uint16, Uint16>> calls;
    // SDL passes the descriptor's userdata back as self, and a return of 0 tells it the rumble
    // succeeded.
    static int SDLCALL Rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<Motors*>(self)->calls.emplace_back(low, high);
        return 0;
    }
};

} // namespace

TEST(Haptics, PresetNamesRoundTrip) {
    for (HapticPreset p : AllPresets)
        EXPECT_EQ(PresetFromName(PresetName(p)), p);
    EXPECT_EQ(PresetFromName("heavyImpact"), HapticPreset::HeavyImpact);
    EXPECT_EQ(PresetFromName("none"), HapticPreset::None);
    // An unknown or partial name gives no value at all, which is distinct from the valid preset
    // None.
    EXPECT_FALSE(PresetFromName("Heavy"));
    EXPECT_FALSE(PresetFromName(""));
}

TEST(Haptics, PatternsAreShortAndImpactsRankByWeight) {
    EXPECT_TRUE(PresetPattern(HapticPreset::None).empty());
    for (HapticPreset p : AllPresets) {
        float total = 0.0f;
        for (const RumbleStep& s : PresetPattern(p)) {
            EXPECT_GE(s.Low, 0.0f);
            EXPECT_LE(s.Low, 1.0f);
            EXPECT_GE(s.High, 0.0f);
            EXPECT_LE(s.High, 1.0f);
            EXPECT_GT(s.Seconds, 0.0f);
            total += s.Seconds;
        }
        EXPECT_GT(Energy(p), 0.0f) << PresetName(p);
        EXPECT_LE(total, 0.4f) << PresetName(p); // feedback, not a buzz
    }
    EXPECT_LT(Energy(HapticPreset::Selection), Energy(HapticPreset::LightImpact));
    EXPECT_LT(Energy(HapticPreset::LightImpact), Energy(HapticPreset::MediumImpact));
    EXPECT_LT(Energy(HapticPreset::MediumImpact), Energy(HapticPreset::HeavyImpact));
}

TEST(Haptics, WithoutADeviceItIsANoOpThatSaysSoOnceInDebugMode) {
    for (bool headless : {true, false}) {
        HapticsService haptics({headless});
        if (haptics.HasDevice()) continue; // a real controller is plugged in
        Engine::Log::Capture log;
        haptics.Play(HapticPreset::HeavyImpact);
        EXPECT_EQ(log.Count("haptics: no device"), 0) << "debug logging is off";
        haptics.SetDebugLogging(true);
        haptics.Play(HapticPreset::HeavyImpact);
        haptics.Play(HapticPreset::Success);
        haptics.Update(0.1f);
        // The Play made while debug logging was off must not use up the one report.
        EXPECT_EQ(log.Count("haptics: no device"), 1);
        EXPECT_FALSE(haptics.IsPlaying());
    }
}

class VirtualController : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        // SDL keeps this raw pointer, so motors must outlive the pad; TearDown detaches it before
        // the fixture is destroyed.
        desc.userdata = &motors;
        desc.Rumble = &Motors::Rumble;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed SetUp, when index is still negative and
        // there is nothing to detach.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    Motors motors;
    int index = -1;
};

TEST_F(VirtualController, APresetDrivesTheMotorsStepByStepThenStops) {
    HapticsService haptics;
    ASSERT_TRUE(haptics.HasDevice());
    EXPECT_EQ(haptics.DeviceName(), "test pad");

    haptics.Play(HapticPreset::Failure); // five steps: pulse, pause, pulse, pause, long pulse
    ASSERT_EQ(motors.calls.size(), 1u);
    // Strength 0 to 1 maps to 0 to 65535, rounded: 0.7 gives 45875. Play sends this first step
    // itself, before any Update.
    EXPECT_EQ(motors.calls[0].first, static_cast<Uint16>(0.7f * 65535 + 0.5f));
    EXPECT_TRUE(haptics.IsPlaying());
    // The bound of 30 updates, 0.3 s in all, keeps a pattern that never ends from hanging the
    // test.
    for (int i = 0; i < 30 && haptics.IsPlaying(); ++i)
        haptics.Update(0.01f);
    EXPECT_FALSE(haptics.IsPlaying());
    // Each step was sent (pauses as 0, 0) and the motors were stopped at the end.
    ASSERT_GE(motors.calls.size(), 5u);
    EXPECT_EQ(motors.calls[1], (std::pair<Uint16, Uint16>{0, 0}));
    EXPECT_EQ(motors.calls.back(), (std::pair<Uint16, Uint16>{0, 0}));
}

TEST_F(VirtualController, TheSwitchSilencesEverything) {
    HapticsService haptics;
    ASSERT_TRUE(haptics.HasDevice());
    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::HeavyImpact);
    EXPECT_TRUE(motors.calls.empty());
    haptics.SetEnabled(true);
    haptics.Play(HapticPreset::Warning);
    EXPECT_EQ(motors.calls.size(), 1u);
    haptics.SetEnabled(false); // stops the pattern at once
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_EQ(motors.calls.back(), (std::pair<Uint16, Uint16>{0, 0}));
}

TEST_F(VirtualController, ANewPresetReplacesTheOnePlaying) {
    HapticsService haptics;
    ASSERT_TRUE(haptics.HasDevice());
    haptics.Play(HapticPreset::Success);
    haptics.Play(HapticPreset::Selection);
    // 13 ms passes the end of that step, so playback is over only if nothing of Success is still
    // queued.
    haptics.Update(0.013f); // selection is a single 12 ms step
    EXPECT_FALSE(haptics.IsPlaying());
}
