#pragma once
// How breaking cubes feels (assets/Parameters/FeelParameters.json): every effect of a hit and of a
// destruction has its designer numbers and its own switch.
//   hit        a white flash of the body (strength, seconds) and a small punch of its size (fraction of
//              the size, seconds); the light glow pulse of the camera.
//   destroy    the cube's burst (its destroyVFX, scaled) and the heavy glow pulse.
//   last cube  the burst of the level's last cube, scaled larger, with its own sound (a heavy haptic in
//              the shipped bank).
// A switch that is off leaves that effect out and nothing else. The haptics of hits and bursts come with
// their sounds from the sound bank.
#include "game/audio/SoundConfig.h"
#include "game/core/StaticConfigAsset.h"

namespace Orvane {

class FeelParameters : public StaticConfigAsset<FeelParameters> {
public:
    ORVANE_ASSET_NAME(FeelParameters)

    bool HitFlash() const { return hitFlash; }
    /// Emission added at the flash's peak (white, HDR).
    float HitFlashStrength() const { return hitFlashStrength; }
    /// Seconds of the flash's fade.
    float HitFlashDuration() const { return hitFlashDuration; }
    /// Punch of the body's size, fraction of its size, and its seconds (0 = no punch).
    float HitPunch() const { return hitPunch; }
    float HitPunchDuration() const { return hitPunchDuration; }
    bool HitGlow() const { return hitGlow; }
    bool DestroyBurst() const { return destroyBurst; }
    float DestroyBurstScale() const { return destroyBurstScale; }
    bool DestroyGlow() const { return destroyGlow; }
    bool LastCubeBurst() const { return lastCubeBurst; }
    float LastCubeBurstScale() const { return lastCubeBurstScale; }
    const Audio::SoundID& LastCubeSound() const { return lastCubeSound; }

    static void Describe(Engine::Fields<FeelParameters>& f) {
        f.Field("hitFlash", &FeelParameters::hitFlash)
            .Field("hitFlashStrength", &FeelParameters::hitFlashStrength)
            .Field("hitFlashDuration", &FeelParameters::hitFlashDuration)
            .Field("hitPunch", &FeelParameters::hitPunch)
            .Field("hitPunchDuration", &FeelParameters::hitPunchDuration)
            .Field("hitGlow", &FeelParameters::hitGlow)
            .Field("destroyBurst", &FeelParameters::destroyBurst)
            .Field("destroyBurstScale", &FeelParameters::destroyBurstScale)
            .Field("destroyGlow", &FeelParameters::destroyGlow)
            .Field("lastCubeBurst", &FeelParameters::lastCubeBurst)
            .Field("lastCubeBurstScale", &FeelParameters::lastCubeBurstScale)
            .Field("lastCubeSound", &FeelParameters::lastCubeSound);
    }

private:
    bool hitFlash = true;
    float hitFlashStrength = 1.6f;
    float hitFlashDuration = 0.12f;
    float hitPunch = 0.12f;
    float hitPunchDuration = 0.15f;
    bool hitGlow = true;
    bool destroyBurst = true;
    float destroyBurstScale = 1.0f;
    bool destroyGlow = true;
    bool lastCubeBurst = true;
    float lastCubeBurstScale = 2.0f;
    Audio::SoundID lastCubeSound;
};

} // namespace Orvane
