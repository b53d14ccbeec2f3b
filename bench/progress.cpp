// Cost of saving the progress document after a change: the whole record written as compact JSON on the
// main thread, stored under "Progress" and handed to the store's writer thread, which commits it. The
// document is grown as after a year of daily play (quests, achievements, content packs, talents,
// battle-pass claims, a full board). Reports p50 and p99 per save on the main thread in microseconds,
// the time until each save is durable, a burst of 100 saves and its flush, the JSON writing alone, and
// the document's size.
#include "bench/BenchCommon.h"

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/progress/PlayerProgress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Orvane;

namespace {

constexpr int Iterations = 4000;

void Report(benchmark::State& state, const std::vector<double>& micros) {
    state.counters["p50_us"] = Bench::Percentile(micros, 0.50);
    state.counters["p99_us"] = Bench::Percentile(micros, 0.99);
    state.counters["max_us"] = Bench::Percentile(micros, 1.0);
}

// A store in a fresh folder on the real disk, and a progress made there (first run).
struct Setup {
    fs::path dir;
    Setup() {
        dir = fs::temp_directory_path() / ("orvane-bench-progress-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Statics::ResetAll();
        Engine::KeyValueStore::Instance().Open(dir);
    }
    ~Setup() {
        Statics::ResetAll();
        Engine::KeyValueStore::Instance().Close();
        fs::remove_all(dir);
    }
};

// What a year of daily play leaves behind (the records' operations save as they go; this is set-up).
void GrowAsAfterAYear(Progress::PlayerProgress& p) {
    p.CurrenciesData().Add(ECurrencyType::Soft, 1843750);
    p.CurrenciesData().Add(ECurrencyType::Hard, 2480);
    p.SetCompletedLevels(612);
    p.SetFirstLevelFinished();
    for (int i = 0; i < 365; ++i)
        p.SetLastDateInGame();
    for (int i = 0; i < 140; ++i)
        p.UseStarterPerks();
    for (int i = 0; i < 5; ++i)
        p.ReceiveStartLevelReward();
    for (int i = 0; i < 300; ++i)
        p.DailyRewardsData().AdditionalDailyRewardsCountReceived();
    for (int id = 1; id <= 8; ++id) {
        auto& q = p.DailyQuestsData().GetDailyQuestProgressData(100 + id);
        q.AddProgress(id * 7);
        if (id % 2) q.Complete();
    }
    for (int id = 1; id <= 60; ++id) {
        auto& a = p.AchievementsData().GetAchievementProgressData(1000 + id);
        a.AddProgress(id * 1234);
        for (int c = 0; c < id % 6; ++c)
            a.AddCycle();
    }
    p.EventTrackersData().ResetLastDateInGame();
    for (auto t : {Tutorials::ETutorialType::Balls, Tutorials::ETutorialType::Talents,
                   Tutorials::ETutorialType::Content})
        p.TutorialsData().CompleteTutorial(t);
    for (int m = 0; m < 7; ++m)
        p.MetaSystemsData().AddMetaSystem(static_cast<MetaSystems::EMetaSystemType>(m));
    auto& board = p.BallsData().Balls();
    board.Resize(5, 5);
    for (auto cell : board)
        board(cell.X(), cell.Y()) = 1 + (cell.X() * 3 + cell.Y()) % 9;
    for (int i = 0; i < 4; ++i)
        p.BallsData().UpgradeInventoryLevel();
    for (int node = 0; node < 20; ++node)
        for (int branch = -1; branch < 2; ++branch)
            for (int k = (branch < 0 ? -1 : 0); k < (branch < 0 ? 0 : 2); ++k)
                p.TalentsData().PurchaseTalent(Talents::TalentID(node, branch, k));
    p.StoreData().ResetTimerForFreeCoinsReward();
    p.StoreData().ResetTimerForFreeGemsReward();
    auto& bp = p.BattlePassData();
    for (int s = 0; s < 12; ++s) {
        bp.StartSeason();
        bp.EndSeason();
        bp.PurchaseSeason(s + 1);
    }
    bp.StartSeason();
    bp.AddExperience(4350);
    for (int stage = 0; stage < 50; ++stage) {
        bp.AddRewardIndex(stage, false);
        bp.AddRewardIndex(stage, true);
    }
    for (int pack = 1; pack <= 40; ++pack) {
        auto& c = p.ContentData();
        c.SetCompletedLevels(pack, pack % 13);
        if (pack % 3 == 0) c.PurchaseContentPack(pack);
        if (pack % 4 == 0) c.SwitchLike(pack);
        for (int i = 0; i < pack % 5; ++i)
            c.Play(pack);
    }
    p.RanksData().SetPlayerName("Player_57311");
    p.RanksData().AddPlayerPoints(18240);
    p.RanksData().SetPlayerAvatar(Ranks::AvatarID(7, 3));
}

void SaveAfterAYear(benchmark::State& state) {
    Setup setup;
    Progress::PlayerProgress& p = Global::PlayerProgress();
    GrowAsAfterAYear(p);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.Flush();
    std::vector<double> main, durable;
    main.reserve(Iterations);
    durable.reserve(Iterations);
    for (auto _ : state) {
        const auto start = Clock::now();
        p.Save();
        const auto handed = Clock::now();
        // The number of the save just handed over (nothing new is handed over by this call).
        store.WaitDurable(store.SaveInBackground());
        const std::chrono::duration<double> onMain = handed - start, untilDurable = Clock::now() - start;
        state.SetIterationTime(onMain.count());
        main.push_back(onMain.count() * 1e6);
        durable.push_back(untilDurable.count() * 1e6);
    }
    Report(state, main);
    state.counters["durable_p50_us"] = Bench::Percentile(durable, 0.50);
    state.counters["durable_p99_us"] = Bench::Percentile(durable, 0.99);
    state.counters["document_bytes"] = static_cast<double>(p.ToJson().size());
}

// Saves as fast as the game can make them (every destroyed cube counting for quests, achievements and
// the battle pass): the main thread's cost of each, and how long the flush at the end waits.
void SaveBurstAfterAYear(benchmark::State& state) {
    Setup setup;
    Progress::PlayerProgress& p = Global::PlayerProgress();
    GrowAsAfterAYear(p);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.Flush();
    std::vector<double> main, flush;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const auto start = Clock::now();
            p.StoreData().ResetTimerForFreeCoinsReward(); // a change, saved
            main.push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1e6);
        }
        const auto start = Clock::now();
        store.Flush();
        const std::chrono::duration<double> waited = Clock::now() - start;
        flush.push_back(waited.count() * 1e6);
        state.SetIterationTime(waited.count());
    }
    Report(state, main);
    state.counters["flush_p50_us"] = Bench::Percentile(flush, 0.50);
    state.counters["flush_max_us"] = Bench::Percentile(flush, 1.0);
}

void JsonAfterAYear(benchmark::State& state) {
    Setup setup;
    Progress::PlayerProgress& p = Global::PlayerProgress();
    GrowAsAfterAYear(p);
    std::vector<double> micros;
    micros.reserve(Iterations);
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::string text = p.ToJson();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        benchmark::DoNotOptimize(text);
        bytes = text.size();
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    Report(state, micros);
    state.counters["document_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(SaveAfterAYear)
    ->Name("PlayerProgress/Save(year of play)")
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveBurstAfterAYear)
    ->Name("PlayerProgress/100 saves then Flush(year of play)")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonAfterAYear)
    ->Name("PlayerProgress/ToJson(year of play)")
    ->UseManualTime()
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return Bench::RunQuietly(argc, argv);
}
