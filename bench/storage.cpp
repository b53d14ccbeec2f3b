// Latency of saving the progress document: SetString of a 20 KB text followed by Save(), as the game
// does on the main thread after every change. Reports p50 and p99 per save (microseconds), and the
// same percentiles for a bare 20 KB write + fdatasync on the same disk as the floor set by the device.
#include "bench/BenchCommon.h"

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Iterations = 4000; // enough saves to include many WAL checkpoints
constexpr size_t DocumentSize = 20 * 1024;

fs::path BenchFolder(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / (std::string("orvane-bench-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Report(benchmark::State& state, const std::vector<double>& micros) {
    state.counters["p50_us"] = Bench::Percentile(micros, 0.50);
    state.counters["p99_us"] = Bench::Percentile(micros, 0.99);
    state.counters["p999_us"] = Bench::Percentile(micros, 0.999);
    state.counters["max_us"] = Bench::Percentile(micros, 1.0);
}

// A document that changes a little every save, as the progress JSON does.
void Touch(std::string& document, int n) {
    const std::string counter = std::to_string(n);
    document.replace(10, counter.size(), counter);
}

void SetStringAndSave(benchmark::State& state) {
    const fs::path dir = BenchFolder("kv");
    Engine::KeyValueStore store;
    if (!store.Open(dir)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::string document(DocumentSize, 'x');
    std::vector<double> micros;
    micros.reserve(Iterations);
    int n = 0;
    for (auto _ : state) {
        Touch(document, ++n);
        const auto start = Clock::now();
        store.SetString("Progress", document);
        const bool ok = store.Save();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (!ok) state.SkipWithError("Save failed");
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    Report(state, micros);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DocumentSize));
    store.Close();
    fs::remove_all(dir);
}

void SetIntAndSave(benchmark::State& state) {
    const fs::path dir = BenchFolder("kv-int");
    Engine::KeyValueStore store;
    if (!store.Open(dir)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<double> micros;
    micros.reserve(Iterations);
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store.SetInt("TimeManager.DaysOffset", ++n);
        const bool ok = store.Save();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (!ok) state.SkipWithError("Save failed");
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    Report(state, micros);
    store.Close();
    fs::remove_all(dir);
}

// What the disk itself costs: one 20 KB append and fdatasync, the least any durable save can take.
void WriteAndSyncFloor(benchmark::State& state) {
    const fs::path dir = BenchFolder("fsync");
    const int fd = ::open((dir / "floor").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    const std::string block(DocumentSize, 'y');
    std::vector<double> micros;
    micros.reserve(Iterations);
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()) &&
                        ::fdatasync(fd) == 0;
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (!ok) state.SkipWithError("write failed");
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    Report(state, micros);
    ::close(fd);
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(SetStringAndSave)
    ->Name("KeyValueStore/SetString20KB+Save")
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SetIntAndSave)
    ->Name("KeyValueStore/SetInt+Save")
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteAndSyncFloor)
    ->Name("Disk/Write20KB+fdatasync")
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
