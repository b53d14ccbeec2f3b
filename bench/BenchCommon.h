#pragma once
// Pieces every benchmark program shares: percentiles of timed samples and a main that keeps the game's
// log quiet while Google Benchmark reports.
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace Bench {

/// The sample at fraction `p` (0..1) of the sorted samples, nearest rank; 0 with no samples.
inline double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

/// Runs the registered benchmarks with the log at warnings and above; 1 on an unknown argument.
inline int RunQuietly(int argc, char** argv) {
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench
