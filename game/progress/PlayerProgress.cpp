#include "game/progress/PlayerProgress.h"

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/audio/HapticPreset.h"
#include "game/core/CompactJson.h"
#include "game/core/Saturating.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"

#include <fmt/format.h>

#include <initializer_list>

namespace Orvane::Progress {

void SaveProgress() {
    PlayerProgress::Instance().Save();
}

std::unique_ptr<PlayerProgress>& PlayerProgress::Slot() {
    static std::unique_ptr<PlayerProgress> slot;
    return slot;
}

PlayerProgress& PlayerProgress::Instance() {
    std::unique_ptr<PlayerProgress>& slot = Slot();
    if (!slot) {
        Statics::OnReset([] { Slot().reset(); });
        // The first run saves while it is being built, so the object is published before that.
        slot = Load();
    }
    return *slot;
}

namespace {

std::string StoreKeySource(std::string_view key) {
    return "store key \"" + std::string(key) + "\"";
}

// Keeps a stored text under a key of its own and returns that key.
std::string KeepAside(Engine::KeyValueStore& store, std::string_view text) {
    const std::string base =
        std::string(PlayerProgress::CorruptKeyPrefix) + std::to_string(Engine::SystemClock::UnixNow());
    std::string key = base;
    for (int n = 2; store.HasKey(key); ++n)
        key = base + "-" + std::to_string(n);
    store.SetString(key, text);
    return key;
}

} // namespace

// Reads a document into a fresh progress; Unreadable when it is not JSON or not an object.
PlayerProgress::Parsed PlayerProgress::ReadDocument(std::string_view text, std::string_view source,
                                                    PlayerProgress& out) {
    Engine::ReadContext ctx(std::string{source});
    auto json = Engine::ParseJson(text, source);
    if (!json) return Parsed::Unreadable;
    if (!json->is_object()) {
        Engine::Log::Error("{}: expected a JSON object, found {}", source, Engine::JsonKindName(*json));
        return Parsed::Unreadable;
    }
    Engine::ReadValue(*json, out, ctx);
    out.Repair(ctx);
    return ctx.ErrorCount() == 0 ? Parsed::Ok : Parsed::WithErrors;
}

void PlayerProgress::Repair(Engine::ReadContext& ctx) {
    // Amounts and counts that cannot be below zero: each one found so is a bad field, set to 0.
    auto clamp = [&](int32_t& value, std::initializer_list<std::string> path) {
        if (value >= 0) return;
        for (const std::string& key : path)
            ctx.Push(key);
        ctx.Error(fmt::format("{} is below zero; it is taken as 0", value));
        for (size_t i = 0; i < path.size(); ++i)
            ctx.Pop();
        value = 0;
    };
    clamp(completedLevels, {"completedLevels"});

    // One entry per currency: later entries of a currency are added to its first one.
    auto& entries = currenciesData.currencyDatas;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string index = std::to_string(i);
        clamp(entries[i].Amount, {"currenciesData", "currencyDatas", index, "Amount"});
        for (size_t first = 0; first < i; ++first) {
            if (entries[first].Currency != entries[i].Currency) continue;
            ctx.Push("currenciesData");
            ctx.Push("currencyDatas");
            ctx.Push(i);
            ctx.Error(fmt::format("a second entry for currency {}; its amount is added to entry {}",
                                  static_cast<int32_t>(entries[i].Currency), first));
            ctx.Pop();
            ctx.Pop();
            ctx.Pop();
            entries[first].Amount = AddSaturated(entries[first].Amount, entries[i].Amount);
            entries[i].Amount = -1; // marks the merged entry
            break;
        }
    }
    std::erase_if(entries, [](const auto& e) { return e.Amount < 0; });

    // A ball level below zero is no ball.
    Matrix<int32_t>& board = ballsData.Balls();
    for (auto cell : board) {
        if (cell.Value() >= 0) continue;
        clamp(board(cell.X(), cell.Y()),
              {"ballsData", "balls", "columns", std::to_string(cell.X()), "cells", std::to_string(cell.Y())});
    }
}

std::unique_ptr<PlayerProgress> PlayerProgress::Load() {
    auto& store = Engine::KeyValueStore::Instance();
    if (!store.HasKey(PrefsKey)) return CreateFirstRun();

    // A value of another type (an integer) is unreadable too; the sentinel tells it from empty text.
    constexpr std::string_view kNotText = "\x01not text\x01";
    std::string text = store.GetString(PrefsKey, kNotText);
    if (text == kNotText) text = std::to_string(store.GetInt(PrefsKey, 0));

    auto progress = std::make_unique<PlayerProgress>();
    const std::string source = StoreKeySource(PrefsKey);
    const Parsed parsed = text.empty() ? Parsed::Unreadable : ReadDocument(text, source, *progress);
    if (text.empty()) Engine::Log::Error("{}: the saved progress is empty text", source);
    if (parsed == Parsed::Ok) {
        store.SetString(LastGoodKey, text);
        store.Save();
        return progress;
    }
    if (parsed == Parsed::WithErrors) {
        // The fields listed above are repaired in memory; the text as it was stays aside, and the last
        // good copy is left as it is.
        const std::string keptKey = KeepAside(store, text);
        Engine::Log::Warn("saved progress loaded with errors: the fields listed above were repaired; the "
                          "stored text is kept under \"{}\"",
                          keptKey);
        store.Save();
        return progress;
    }

    const std::string corruptKey = KeepAside(store, text);
    const std::string lastGood = store.GetString(LastGoodKey, "");
    auto restored = std::make_unique<PlayerProgress>();
    if (!lastGood.empty() &&
        ReadDocument(lastGood, StoreKeySource(LastGoodKey), *restored) != Parsed::Unreadable) {
        Engine::Log::Error(
            "saved progress could not be read; its text is kept under \"{}\" and the last good "
            "copy was restored",
            corruptKey);
        store.SetString(PrefsKey, lastGood);
        store.Save();
        return restored;
    }
    Engine::Log::Error("saved progress could not be read and there is no good copy; its text is kept under "
                       "\"{}\" and a new game starts",
                       corruptKey);
    store.Save();
    return CreateFirstRun();
}

std::unique_ptr<PlayerProgress> PlayerProgress::CreateFirstRun() {
    auto progress = std::make_unique<PlayerProgress>();
    progress->isSoundsEnabled = true;
    progress->isMusicEnabled = true;
    progress->isVibrationEnabled = false;
    progress->regTime = TimeManager::CurrentTime();
    // CreateMatrix saves through Instance(), so publish the new object first.
    PlayerProgress& p = *progress;
    Slot() = std::move(progress);
    p.ballsData.CreateMatrix();
    return std::move(Slot());
}

void PlayerProgress::Initialize() {
    Audio::HapticFeedback::SetEnabled(isVibrationEnabled);
    ballsData.Initialize();
}

std::string PlayerProgress::ToJson() const {
    return ToCompactJson(*this);
}

void PlayerProgress::Save() const {
    // Only the text is made here; the writer thread commits it, so a save never costs the frame a
    // trip to the disk.
    // The document is written into a buffer kept from the last save (no allocation once it has grown),
    // and the store copies it into its own.
    thread_local CompactJsonWriter writer;
    auto& store = Engine::KeyValueStore::Instance();
    store.SetString(PrefsKey, writer.Write(*this));
    store.SaveInBackground();
}

void PlayerProgress::SetSoundEnabled(bool value) {
    isSoundsEnabled = value;
    Save();
}

void PlayerProgress::SetMusicEnabled(bool value) {
    isMusicEnabled = value;
    Save();
}

void PlayerProgress::SetVibrationEnabled(bool value) {
    isVibrationEnabled = value;
    Audio::HapticFeedback::SetEnabled(value);
    Save();
}

void PlayerProgress::SetLastDateInGame() {
    lastDateInGame = TimeManager::CurrentDate();
    countDayInGame = AddSaturated(countDayInGame, 1);
    Save();
}

void PlayerProgress::CompleteLevel() {
    completedLevels = AddSaturated(completedLevels, 1);
    Save();
}

void PlayerProgress::SetCompletedLevels(int32_t value) {
    completedLevels = value;
    Save();
}

void PlayerProgress::SetFirstLevelFinished() {
    isFirstLevelFinished = true;
    Save();
}

void PlayerProgress::UseStarterPerks() {
    starterPerksUsingLevel = AddSaturated(starterPerksUsingLevel, 1);
    Save();
}

void PlayerProgress::ReceiveStartLevelReward() {
    startLevelReceivedRewards = AddSaturated(startLevelReceivedRewards, 1);
    Save();
}

} // namespace Orvane::Progress
