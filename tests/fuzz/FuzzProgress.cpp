// The progress document: any text as the stored "Progress" (with or without a good copy behind it)
// loaded as at start-up; the result must be a progress whose own text loads back, cleanly, to the same
// text, and whose board holds a ball.
#include "FuzzSupport.h"

#include "engine/core/SystemClock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"
#include "game/progress/PlayerProgress.h"

#include <memory>
#include <string>

namespace {

constexpr int64_t kNow = 1710072000;

// Drops the loaded progress and every key a load may write.
void Forget(Engine::KeyValueStore& store) {
    Orvane::Statics::ResetAll();
    const std::string corrupt =
        std::string(Orvane::Progress::PlayerProgress::CorruptKeyPrefix) + std::to_string(kNow);
    for (const std::string& key :
         {std::string("Progress"), std::string("Progress.LastGood"), corrupt, corrupt + "-2", corrupt + "-3"})
        store.DeleteKey(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    using Orvane::Progress::PlayerProgress;
    static auto clock = std::make_shared<Engine::ManualClock>(kNow, 0);
    Engine::SystemClock::SetOverride(clock);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance(); // memory only: never opened
    Forget(store);
    if (size == 0) return 0;
    // The first byte: whether a good copy is kept, and whether the document is stored as an integer.
    const uint8_t mode = data[0];
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    if (mode & 1) store.SetString("Progress.LastGood", R"({"completedLevels":4})");
    if (mode & 2)
        store.SetInt("Progress", static_cast<int>(size));
    else
        store.SetString("Progress", text);

    PlayerProgress& loaded = PlayerProgress::Instance();
    loaded.Initialize();
    const std::string once = loaded.ToJson();
    bool hasBall = false;
    for (auto cell : loaded.BallsData().Balls())
        hasBall = hasBall || cell.Value() > 0;
    if (!hasBall) __builtin_trap();

    // Round trip: what was written loads cleanly and writes the same text again.
    Forget(store);
    store.SetString("Progress", once);
    const std::string twice = PlayerProgress::Instance().ToJson();
    if (twice != once || store.GetString("Progress.LastGood") != once) __builtin_trap();
    Forget(store);
    return 0;
}
