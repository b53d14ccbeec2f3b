#pragma once
// Random numbers for the whole program.
//
// `Random` is the process-wide generator the game draws its ranges from; `InitState(seed)` makes every
// later draw repeat exactly (the command line's --seed, tests). `RandomGenerator` is an independent
// generator object. Both use xoshiro128** seeded through splitmix64: small, fast, and the same sequence
// for the same seed on every platform (no std:: distributions, whose output differs between libraries).
//
// An unseeded `RandomGenerator` takes its seed from std::random_device, except after
// `Random::InitState`: then it takes it from a stream derived from that seed, so a seeded run also
// repeats the draws of generators created without a seed. Main thread only, except the seed stream.
#include <array>
#include <cstdint>

namespace Engine {

/// An independent xoshiro128** generator. Copyable; a copy continues the same sequence.
class RandomGenerator {
public:
    /// Seeds from std::random_device, or from the fixed seed stream after Random::InitState.
    RandomGenerator();
    /// Seeds deterministically: the same seed gives the same sequence.
    explicit RandomGenerator(uint64_t seed);

    /// Restarts the sequence of the given seed.
    void Seed(uint64_t seed);
    /// Next raw 32-bit output.
    uint32_t NextUInt32();
    /// Uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Next(int minInclusive, int maxExclusive);
    /// Uniform double in [0, 1), 53 random bits.
    double NextDouble();
    /// Uniform float in [0, 1], both ends included.
    float NextFloatInclusive();
    /// Uniform integer in [0, bound) for bound >= 1, without modulo bias.
    uint32_t NextBelow(uint32_t bound);

private:
    std::array<uint32_t, 4> s;
};

/// The global generator (static).
class Random {
public:
    /// Reseeds the global generator and the seed stream of unseeded RandomGenerator objects.
    static void InitState(uint32_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float between the two bounds, both included (either order).
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1], both ends included.
    static float Value();
    /// The global generator itself, for helpers that take a generator.
    static RandomGenerator& Global();

    /// Seed for a new unseeded RandomGenerator (random_device, or the fixed stream once seeded).
    static uint64_t NextGeneratorSeed();
};

} // namespace Engine
