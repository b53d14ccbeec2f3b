#include "engine/core/Random.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

namespace Engine {
namespace {

constexpr uint64_t GoldenGamma = 0x9E3779B97F4A7C15ull;

uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t SplitMix64(uint64_t& state) {
    state += GoldenGamma;
    return Mix64(state);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t DeviceSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Counter of the splitmix64 stream that seeds unseeded generators once a seed was fixed. Atomic so
// that a generator made on another thread still gets a seed of its own.
std::atomic<uint64_t> seedStream{0};
std::atomic<bool> seedFixed{false};

} // namespace

RandomGenerator::RandomGenerator() {
    Seed(Random::NextGeneratorSeed());
}

RandomGenerator::RandomGenerator(uint64_t seed) {
    Seed(seed);
}

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t state = seed;
    uint64_t a = SplitMix64(state);
    uint64_t b = SplitMix64(state);
    s = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
         static_cast<uint32_t>(b >> 32)};
    // xoshiro must not start from all zeros; splitmix64 practically never gives it, but be sure.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t RandomGenerator::NextUInt32() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

uint32_t RandomGenerator::NextBelow(uint32_t bound) {
    if (bound <= 1) return 0;
    // Lemire's multiply-and-reject: unbiased, and almost never loops.
    uint64_t m = static_cast<uint64_t>(NextUInt32()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int RandomGenerator::Next(int maxExclusive) {
    return Next(0, maxExclusive);
}

int RandomGenerator::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints always fits in 32 unsigned bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + NextBelow(span));
}

double RandomGenerator::NextDouble() {
    const uint64_t high = NextUInt32() >> 5; // 27 bits
    const uint64_t low = NextUInt32() >> 6;  // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

float RandomGenerator::NextFloatInclusive() {
    // 2^24 + 1 equally likely steps from 0 to 1: every float step of the top binade, both ends included.
    constexpr uint32_t steps = 1u << 24;
    return static_cast<float>(NextBelow(steps + 1)) / static_cast<float>(steps);
}

RandomGenerator& Random::Global() {
    static RandomGenerator global;
    return global;
}

void Random::InitState(uint32_t seed) {
    Global().Seed(seed);
    // A different stream from the global generator's own, so that making generators does not shift
    // the global sequence and vice versa.
    seedStream.store(Mix64(static_cast<uint64_t>(seed) ^ 0x5EEDF00DCAFEBABEull));
    seedFixed.store(true);
}

uint64_t Random::NextGeneratorSeed() {
    if (!seedFixed.load()) return DeviceSeed();
    return Mix64(seedStream.fetch_add(GoldenGamma) + GoldenGamma);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Global().Next(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (minInclusive == maxInclusive || !std::isfinite(minInclusive) || !std::isfinite(maxInclusive))
        return minInclusive;
    const double t = Global().NextFloatInclusive();
    // In double so that a span as wide as the float range does not overflow to infinity.
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // Rounding to float may step just past a bound; keep the promise of the closed range.
    return std::clamp(static_cast<float>(value), std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    return Global().NextFloatInclusive();
}

} // namespace Engine
