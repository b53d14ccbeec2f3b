#pragma once
// The twelve perk effects. Each applies to the level being played and lasts until it ends; "every
// ball" is every live ball of the ball registry, queued or flying.
//
//   AddBallPerkParameters           one more ball of the highest level owned        title: "1"
//   BallsSpeedPerkParameters        every ball's speed factor + multiplier          title: multiplier in %
//   BigBallPerkParameters           every ball's size x scale, the cannon's ball size x scale
//   BouncyFloorPerkParameters       every ball bounces once off the floor per flight
//   CoinsPerkParameters             the level's coin factor + multiplier             title: multiplier in %
//   DamagePerkParameters            every ball's damage factor + value               title: value in %
//   DoubleShotPerkParameters        every shot is followed by a copy; each carries damageMultiplier
//   ExplosiveBallsPerkParameters    every ball splashes cubes within range (coefficient of its damage)
//   HealthPerkParameters            the cannon's health back to full
//   LongAimPerkParameters           the aim line reaches `distance` further
//   PushLevelPerkParameters         the block is pushed back by `distance` over 1 s
//   SlowDownLevelPerkParameters     the block's speed x coefficient                  title: coefficient
//
// Percentages are value x 100 rounded half to even; the coefficient is written in its shortest form.
// Without a cannon, level controller or level the parts of an effect that need them do nothing.
// Taking a perk again adds its effect again (factors add, sizes and slow-downs multiply, the double
// shot and explosion settings are replaced, aim length adds, pushes and restores repeat).
#include "game/gameplay/perks/PerkConfig.h"

namespace Orvane::Perks {

/// Reading and writing of an effect class from its Describe.
template <class T> class PerkEffect : public PerkParameters {
public:
    std::string_view TypeName() const override { return T::kTypeName; }
    void Read(const Engine::Json& json, Engine::ReadContext& ctx) override {
        Engine::ReadValue(json, static_cast<T&>(*this), ctx);
    }
    Engine::Json Write(Engine::WriteContext& ctx) const override {
        return Engine::WriteValue(static_cast<const T&>(*this), ctx);
    }
};

class AddBallPerkParameters final : public PerkEffect<AddBallPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "AddBallPerkParameters";
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {"1"}; }
    static void Describe(Engine::Fields<AddBallPerkParameters>&) {}
};

class BallsSpeedPerkParameters final : public PerkEffect<BallsSpeedPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "BallsSpeedPerkParameters";
    float multiplier = 0.25f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override;
    static void Describe(Engine::Fields<BallsSpeedPerkParameters>& f) {
        f.Field("multiplier", &BallsSpeedPerkParameters::multiplier);
    }
};

class BigBallPerkParameters final : public PerkEffect<BigBallPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "BigBallPerkParameters";
    float scale = 1.25f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<BigBallPerkParameters>& f) {
        f.Field("scale", &BigBallPerkParameters::scale);
    }
};

class BouncyFloorPerkParameters final : public PerkEffect<BouncyFloorPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "BouncyFloorPerkParameters";
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<BouncyFloorPerkParameters>&) {}
};

class CoinsPerkParameters final : public PerkEffect<CoinsPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "CoinsPerkParameters";
    float multiplier = 0.5f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override;
    static void Describe(Engine::Fields<CoinsPerkParameters>& f) {
        f.Field("multiplier", &CoinsPerkParameters::multiplier);
    }
};

class DamagePerkParameters final : public PerkEffect<DamagePerkParameters> {
public:
    static constexpr std::string_view kTypeName = "DamagePerkParameters";
    float value = 0.25f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override;
    static void Describe(Engine::Fields<DamagePerkParameters>& f) {
        f.Field("value", &DamagePerkParameters::value);
    }
};

class DoubleShotPerkParameters final : public PerkEffect<DoubleShotPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "DoubleShotPerkParameters";
    float damageMultiplier = 0.6f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<DoubleShotPerkParameters>& f) {
        f.Field("damageMultiplier", &DoubleShotPerkParameters::damageMultiplier);
    }
};

class ExplosiveBallsPerkParameters final : public PerkEffect<ExplosiveBallsPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "ExplosiveBallsPerkParameters";
    /// Splash radius, world units.
    float range = 2.5f;
    /// Splash damage as a fraction of the ball's damage (at the centre).
    float damageCoefficient = 0.5f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<ExplosiveBallsPerkParameters>& f) {
        f.Field("range", &ExplosiveBallsPerkParameters::range)
            .Field("damageCoefficient", &ExplosiveBallsPerkParameters::damageCoefficient);
    }
};

class HealthPerkParameters final : public PerkEffect<HealthPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "HealthPerkParameters";
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<HealthPerkParameters>&) {}
};

class LongAimPerkParameters final : public PerkEffect<LongAimPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "LongAimPerkParameters";
    /// World units added to the aim line's reach.
    float distance = 3.0f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<LongAimPerkParameters>& f) {
        f.Field("distance", &LongAimPerkParameters::distance);
    }
};

class PushLevelPerkParameters final : public PerkEffect<PushLevelPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "PushLevelPerkParameters";
    /// World units the block moves back.
    float distance = 4.0f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override { return {}; }
    static void Describe(Engine::Fields<PushLevelPerkParameters>& f) {
        f.Field("distance", &PushLevelPerkParameters::distance);
    }
};

class SlowDownLevelPerkParameters final : public PerkEffect<SlowDownLevelPerkParameters> {
public:
    static constexpr std::string_view kTypeName = "SlowDownLevelPerkParameters";
    float coefficient = 0.8f;
    void Apply() const override;
    std::vector<std::string> FormattedParameters() const override;
    static void Describe(Engine::Fields<SlowDownLevelPerkParameters>& f) {
        f.Field("coefficient", &SlowDownLevelPerkParameters::coefficient);
    }
};

} // namespace Orvane::Perks
