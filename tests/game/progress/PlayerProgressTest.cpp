/*
 * Pins how the progress document is created, saved, reloaded and repaired, by comparing the text
 * in the key-value store with the live PlayerProgress. The first Global::PlayerProgress call loads
 * the text under Progress, so a test stores its document before that call, and after Reload if a
 * progress was already live. A clean load copies the text to Progress.LastGood. A text that cannot
 * be read is set aside under a Progress.Corrupt key and replaced by that copy or, without one, by
 * a new game; single bad fields are replaced on their own and logged.
 */
#include "ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/progress/PlayerProgress.h"

#include <gmock/gmock.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <regex>

using namespace Orvane;
using Progress::PlayerProgress;

namespace {

Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Instance();
}

/// Drops the progress so the next access loads the store again (a new run).
void Reload() {
    // The key-value store keeps its contents, but references taken from the old progress must not
    // be used after this, so callers fetch Global::PlayerProgress again.
    Statics::ResetAll();
}

TEST_F(ProgressTest, AFirstStartStoresTheNewGameDocumentBeforeAnythingElse) {
    // The key is absent until the first access, so the document found below was written by that
    // access alone and not by a later change.
    EXPECT_FALSE(Store().HasKey("Progress"));
    PlayerProgress& p = Global::PlayerProgress();
    EXPECT_EQ(StoredProgress(), NewGameText());
    EXPECT_EQ(p.ToJson(), NewGameText());
    EXPECT_TRUE(Store().Flush()); // handed to the writer, which committed it
    EXPECT_EQ(Store().PendingChanges(), 0u);
}

TEST_F(ProgressTest, TheDocumentAfterAFewOperations) {
    PlayerProgress& p = Global::PlayerProgress();
    // The hard entry is created first and so stands first in currencyDatas, although its stored
    // number, 1, is the larger.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 25);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 300);
    EXPECT_TRUE(CurrencyTypeExtensions::Spend(ECurrencyType::Soft, 120));
    p.CompleteLevel();
    p.SetFirstLevelFinished();
    p.SetMusicEnabled(false);
    p.BallsData().Purchase();
    p.TutorialsData().CompleteTutorial(Tutorials::ETutorialType::Talents);
    p.TalentsData().PurchaseTalent(Talents::TalentID(2, -1, -1));
    p.ContentData().SwitchLike(4);
    p.DailyQuestsData().GetDailyQuestProgressData(11).AddProgress(3);
    p.RanksData().SetPlayerAvatar(Ranks::AvatarID(4, 1));
    std::string expected = NewGameText();
    // find stops at the first match, so some patterns run on into the next key to hit the right
    // place. A pattern that is absent fails with its text; the ASSERT leaves only the lambda, so
    // the remaining replacements still run.
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace(R"("currencyDatas":[])",
            R"("currencyDatas":[{"Currency":1,"Amount":25},{"Currency":0,"Amount":180}])");
    replace(R"("isFirstLevelFinished":false)", R"("isFirstLevelFinished":true)");
    replace(R"("isMusicEnabled":true)", R"("isMusicEnabled":false)");
    replace(R"("completedLevels":0,"starter)", R"("completedLevels":1,"starter)");
    replace(R"("progressDatas":[],"isNew)",
            R"("progressDatas":[{"id":11,"progress":3,"isCompleted":false,"isClaimed":false}],"isNew)");
    replace(R"("completedTutorials":[])", R"("completedTutorials":[1])");
    // The first column already holds the new-game ball at (0, 0), so Purchase took (1, 0), the
    // first cell of the second column.
    replace(R"({"cells":[0,0]},{"cells":[0,0]})", R"({"cells":[1,0]},{"cells":[0,0]})");
    replace(R"("purchasedTalents":[])",
            R"("purchasedTalents":[{"NodeIndex":2,"BranchIndex":-1,"BranchNodeIndex":-1}])");
    replace(R"("packs":[])",
            R"("packs":[{"ID":4,"CompletedLevels":0,"IsPurchased":false,"Liked":true,"Plays":0}])");
    replace(R"("playerAvatar":{"PackID":0,"LevelIndex":0})", R"("playerAvatar":{"PackID":4,"LevelIndex":1})");
    EXPECT_EQ(StoredProgress(), expected);
    EXPECT_EQ(Engine::ToJsonText(p), expected); // the fast writer and the engine's agree

    // A new run reads back exactly what was written.
    Reload();
    EXPECT_EQ(Global::PlayerProgress().ToJson(), expected);
    EXPECT_EQ(Store().GetString("Progress.LastGood"), expected);
}

TEST_F(ProgressTest, EveryChangingOperationSavesAtOnce) {
    PlayerProgress& p = Global::PlayerProgress();
    // The rows act on one progress in this order, and some lean on earlier ones: Spend takes 2 of
    // the 5 coins just added, and Sell empties the cell that SetLevel filled. PlayerName is listed
    // although it reads, because its first call makes a name and saves it; it must stay ahead of
    // SetPlayerName. Values are picked to differ from the current state, since a call that changes
    // nothing would fail the check below.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"SetSoundEnabled", [&] { p.SetSoundEnabled(false); }},
        {"SetMusicEnabled", [&] { p.SetMusicEnabled(false); }},
        {"SetVibrationEnabled", [&] { p.SetVibrationEnabled(true); }},
        {"SetLastDateInGame", [&] { p.SetLastDateInGame(); }},
        {"CompleteLevel", [&] { p.CompleteLevel(); }},
        {"SetCompletedLevels", [&] { p.SetCompletedLevels(7); }},
        {"SetFirstLevelFinished", [&] { p.SetFirstLevelFinished(); }},
        {"UseStarterPerks", [&] { p.UseStarterPerks(); }},
        {"ReceiveStartLevelReward", [&] { p.ReceiveStartLevelReward(); }},
        {"Currencies.Add", [&] { p.CurrenciesData().Add(ECurrencyType::Soft, 5); }},
        {"Currencies.Spend", [&] { p.CurrenciesData().Spend(ECurrencyType::Soft, 2); }},
        {"ContentData.CompleteLevel", [&] { p.ContentData().CompleteLevel(1); }},
        {"ContentData.SetCompletedLevels", [&] { p.ContentData().SetCompletedLevels(1, 5); }},
        {"ContentData.PurchaseContentPack", [&] { p.ContentData().PurchaseContentPack(1); }},
        {"ContentData.SwitchLike", [&] { p.ContentData().SwitchLike(1); }},
        {"ContentData.Play", [&] { p.ContentData().Play(1); }},
        {"BallsData.SetLevel", [&] { p.BallsData().SetLevel(2, 1, 3); }},
        {"BallsData.Purchase", [&] { p.BallsData().Purchase(); }},
        {"BallsData.Sell", [&] { p.BallsData().Sell(2, 1); }},
        {"BallsData.UpgradeInventoryLevel", [&] { p.BallsData().UpgradeInventoryLevel(); }},
        {"TalentsData.PurchaseTalent", [&] { p.TalentsData().PurchaseTalent(Talents::TalentID(0, -1, -1)); }},
        {"StoreData.ResetTimerForFreeGemsReward", [&] { p.StoreData().ResetTimerForFreeGemsReward(); }},
        {"StoreData.ResetTimerForFreeCoinsReward", [&] { p.StoreData().ResetTimerForFreeCoinsReward(); }},
        {"RanksData.PlayerName", [&] { p.RanksData().PlayerName(); }},
        {"RanksData.SetPlayerName", [&] { p.RanksData().SetPlayerName("Ada"); }},
        {"RanksData.AddPlayerPoints", [&] { p.RanksData().AddPlayerPoints(3); }},
        {"RanksData.SetPlayerAvatar", [&] { p.RanksData().SetPlayerAvatar(Ranks::AvatarID(2, 3)); }},
        {"MetaSystemsData.AddMetaSystem",
         [&] { p.MetaSystemsData().AddMetaSystem(MetaSystems::EMetaSystemType::Balls); }},
        {"EventTrackersData.ResetLastDateInGame", [&] { p.EventTrackersData().ResetLastDateInGame(); }},
        {"DailyQuestProgressData.AddProgress",
         [&] { p.DailyQuestsData().GetDailyQuestProgressData(3).AddProgress(1); }},
        {"DailyQuestProgressData.Complete",
         [&] { p.DailyQuestsData().GetDailyQuestProgressData(3).Complete(); }},
        {"DailyQuestProgressData.ClaimReward",
         [&] { p.DailyQuestsData().GetDailyQuestProgressData(3).ClaimReward(); }},
        {"DailyQuestsData.SetDailyQuestsReset", [&] { p.DailyQuestsData().SetDailyQuestsReset(); }},
        {"DailyQuestsData.SetNewQuestsViewed", [&] { p.DailyQuestsData().SetNewQuestsViewed(); }},
        {"DailyQuestsData.ResetQuests", [&] { p.DailyQuestsData().ResetQuests(); }},
        {"BattlePassData.StartSeason", [&] { p.BattlePassData().StartSeason(); }},
        {"BattlePassData.AddExperience", [&] { p.BattlePassData().AddExperience(40); }},
        {"BattlePassData.AddRewardIndex", [&] { p.BattlePassData().AddRewardIndex(0, false); }},
        {"BattlePassData.PurchaseSeason", [&] { p.BattlePassData().PurchaseSeason(2); }},
        {"BattlePassData.EndSeason", [&] { p.BattlePassData().EndSeason(); }},
        {"AchievementProgressData.AddProgress",
         [&] { p.AchievementsData().GetAchievementProgressData(5).AddProgress(9); }},
        {"AchievementProgressData.AddCycle",
         [&] { p.AchievementsData().GetAchievementProgressData(5).AddCycle(); }},
        {"DailyRewardsData.SetLastDateInGame", [&] { p.DailyRewardsData().SetLastDateInGame(); }},
        {"DailyRewardsData.AdditionalDailyRewardsCountReceived",
         [&] { p.DailyRewardsData().AdditionalDailyRewardsCountReceived(); }},
        {"DailyRewardsData.AdditionalValuableRewardsCountReceived",
         [&] { p.DailyRewardsData().AdditionalValuableRewardsCountReceived(); }},
        {"TutorialsData.CompleteTutorial",
         [&] { p.TutorialsData().CompleteTutorial(Tutorials::ETutorialType::Balls); }},
    };
    for (const auto& [name, run] : operations) {
        clock->Advance(86400 + 61); // so that every time-stamping operation changes something
        const std::string before = StoredProgress();
        run();
        // The first check shows that the operation altered the document, the second that nothing
        // in memory was left out of the save. A new saving method belongs in the table above to
        // get the same checks.
        EXPECT_NE(StoredProgress(), before) << name;
        EXPECT_EQ(StoredProgress(), p.ToJson()) << name;
        EXPECT_TRUE(Store().Flush()) << name; // a change left unsaved would stay pending after it
        EXPECT_EQ(Store().PendingChanges(), 0u) << name;
    }
}

TEST_F(ProgressTest, LookupsThatAddEntriesDoNotSave) {
    PlayerProgress& p = Global::PlayerProgress();
    // Each of these lookups finds no entry and adds one in memory. The stored text stays that of a
    // new game until the next save, which then writes the added entries too.
    EXPECT_EQ(p.CurrenciesData().GetAmount(ECurrencyType::Hard), 0);
    p.DailyQuestsData().GetDailyQuestProgressData(1);
    p.AchievementsData().GetAchievementProgressData(2);
    p.ContentData().GetPackData(3);
    EXPECT_EQ(StoredProgress(), NewGameText());
    p.Save();
    EXPECT_NE(StoredProgress().find(R"("currencyDatas":[{"Currency":1,"Amount":0}])"), std::string::npos);
}

TEST_F(ProgressTest, AnOlderDocumentLoadsWithMissingKeysAtNewGameValues) {
    // Written before music, vibration, the board's upgrade level and the rank record existed.
    Store().SetString("Progress", R"({"currenciesData":{"currencyDatas":[{"Currency":0,"Amount":70}]},)"
                                  R"("isFirstLevelFinished":true,"isSoundsEnabled":false,"regTime":5,)"
                                  R"("countDayInGame":3,"completedLevels":4,"someOldKey":[1,2],)"
                                  R"("ballsData":{"balls":{"columns":[{"cells":[2]},{"cells":[1]}]}}})");
    // someOldKey is unknown and is passed over; the keys the text lacks take the values of a new
    // game, as with music on and vibration off.
    PlayerProgress& p = Global::PlayerProgress();
    EXPECT_EQ(p.CurrenciesData().GetAmount(ECurrencyType::Soft), 70);
    EXPECT_TRUE(p.IsFirstLevelFinished());
    EXPECT_FALSE(p.IsSoundsEnabled());
    EXPECT_TRUE(p.IsMusicEnabled());
    EXPECT_FALSE(p.IsVibrationEnabled());
    EXPECT_EQ(p.RegTime(), 5);
    EXPECT_EQ(p.CountDayInGame(), 3);
    EXPECT_EQ(p.CompletedLevels(), 4);
    // The stored board keeps its own size, two columns of one cell, instead of the 3 x 2 of a new
    // game.
    EXPECT_EQ(p.BallsData().Balls().Width(), 2);
    EXPECT_EQ(p.BallsData().Balls()(0, 0), 2);
    EXPECT_EQ(p.BallsData().InventoryUpgradeLevel(), 0);
    EXPECT_EQ(p.RanksData().PlayerPoints(), 0);
    // Loading changes nothing on disk but the good copy.
    EXPECT_EQ(Store().GetString("Progress.LastGood"), Store().GetString("Progress"));
}

TEST_F(ProgressTest, AFieldOfTheWrongTypeFallsBackAloneWithALogLine) {
    Store().SetString("Progress", R"({"completedLevels":"nine","countDayInGame":2,"isMusicEnabled":0,)"
                                  R"("ranksData":{"playerPoints":12.5,"playerName":"Kim"}})");
    Engine::Log::Capture capture;
    PlayerProgress& p = Global::PlayerProgress();
    EXPECT_EQ(p.CompletedLevels(), 0);
    EXPECT_EQ(p.CountDayInGame(), 2);
    // A number is not taken for a switch: 0 is refused, and music stays at its new-game value, on,
    // instead of going off.
    EXPECT_TRUE(p.IsMusicEnabled());
    EXPECT_EQ(p.RanksData().PlayerName(), "Kim");
    EXPECT_TRUE(capture.Contains("/completedLevels"));
    EXPECT_TRUE(capture.Contains("/isMusicEnabled"));
    EXPECT_TRUE(capture.Contains("/ranksData/playerPoints"));
    EXPECT_FALSE(Store().HasKey("Progress.LastGood")); // not a clean load
}

class CorruptProgress : public ProgressTest {
protected:
    // Returns the keys of the texts set aside, in the order they were made within a second: no
    // suffix, then -2, then -3. Only five seconds around kStartUnix and three keys for each are
    // probed, so a test that advances the clock further or sets aside more in one second needs a
    // wider search.
    std::vector<std::string> CorruptKeys() {
        std::vector<std::string> keys;
        // The store has no key listing; probe the seconds around the clock's instant.
        for (int64_t t = kStartUnix - 2; t <= kStartUnix + 2; ++t)
            for (const std::string& suffix : {std::string(), std::string("-2"), std::string("-3")}) {
                std::string key = "Progress.Corrupt." + std::to_string(t) + suffix;
                if (Store().HasKey(key)) keys.push_back(key);
            }
        return keys;
    }
};

TEST_F(CorruptProgress, TheBadTextIsKeptAndTheLastGoodCopyRestored) {
    Global::PlayerProgress().CompleteLevel();
    Global::PlayerProgress().CompleteLevel();
    Reload();
    Global::PlayerProgress(); // a clean load keeps the good copy
    const std::string good = Store().GetString("Progress.LastGood");
    ASSERT_NE(good.find(R"("completedLevels":2)"), std::string::npos);

    // A torn write, and a number too large for a double (the JSON library calls it out of range).
    std::string huge = good;
    ASSERT_NE(huge.find(R"("regTime":)"), std::string::npos);
    // "regTime": is ten characters long, so at is where the number starts, and the replacement
    // runs up to the next comma. The ASSERT above must come first: npos + 10 wraps round to 9 and
    // would cut into unrelated text.
    const size_t at = huge.find(R"("regTime":)") + 10;
    huge.replace(at, huge.find(',', at) - at, "1e400");
    // And a text the progress fuzzer found: an overflowing number ahead of a syntax error.
    const std::vector<std::string> broken = {
        R"({"currenciesData":{"currencyDatas":[{"Curr)", huge,
        R"({"metre>TigapLegapLength":-922337203681111111111111111111111111111e11111gTei:-9"m2233)"
        R"(254775808,"currenciesData":{"currencyDatas":[{"CurrdailyQuestsData":-5}]}})"};
    for (size_t i = 0; i < broken.size(); ++i) {
        // The live progress has to go before the bad text is stored, since a progress already in
        // memory would not be read again.
        Reload();
        Store().SetString("Progress", broken[i]);
        Engine::Log::Capture capture;
        PlayerProgress& p = Global::PlayerProgress();
        EXPECT_EQ(p.CompletedLevels(), 2) << broken[i];
        auto keys = CorruptKeys();
        // One more key for each text. All fall in the same second, so each gets the next suffix
        // and keys[i] is the text of this round.
        ASSERT_EQ(keys.size(), i + 1) << broken[i];
        EXPECT_EQ(Store().GetString(keys[i]), broken[i]);
        EXPECT_EQ(StoredProgress(), good);
        EXPECT_TRUE(capture.Contains("last good copy was restored")) << broken[i];
        EXPECT_EQ(Store().PendingChanges(), 0u);
    }
}

TEST_F(CorruptProgress, WithoutAGoodCopyANewGameStartsAndTheBadTextStays) {
    Store().SetString("Progress", "[1, 2, 3]"); // JSON, but not a progress document
    Engine::Log::Capture capture;
    Global::PlayerProgress();
    EXPECT_EQ(StoredProgress(), NewGameText());
    auto keys = CorruptKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(Store().GetString(keys[0]), "[1, 2, 3]");
    EXPECT_TRUE(capture.Contains("a new game starts"));

    // A second bad document in the same second gets a key of its own.
    Reload();
    // An integer under the key is no document either; it is set aside as its decimal text, 12.
    Store().SetInt("Progress", 12);
    Global::PlayerProgress();
    keys = CorruptKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(Store().GetString(keys[1]), "12");
}

// A value the store does not hold as a document: kept aside, and the last good copy takes its place.
struct OddValue {
    // Forms part of the test's name, where GoogleTest accepts letters and digits but no spaces.
    const char* name;
    std::function<void(const std::filesystem::path& file)> write; // into the closed store's file
    std::string kept;                                             // what is kept aside
};

// GoogleTest finds this through argument-dependent lookup and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const OddValue& v, std::ostream* os) {
    *os << v.name;
}

// CorruptProgress is already a test fixture, so only WithParamInterface is added; TestWithParam
// would bring in a second Test base.
class OddStoredValue : public CorruptProgress, public ::testing::WithParamInterface<OddValue> {};

TEST_P(OddStoredValue, IsKeptAsideAndTheLastGoodCopyRestored) {
    Global::PlayerProgress().CompleteLevel();
    Reload();
    Global::PlayerProgress(); // the clean load keeps the good copy
    const std::string good = Store().GetString("Progress.LastGood");
    ASSERT_NE(good.find(R"("completedLevels":1)"), std::string::npos);
    Reload();
    const std::filesystem::path folder = Store().FilePath().parent_path();
    // The value is written through SQLite behind the store, so the store is closed first and
    // opened again to read the changed file. Reload ran before this, so the next access loads from
    // the reopened store.
    Store().Close();
    GetParam().write(folder / Engine::KeyValueStore::FileName);
    ASSERT_TRUE(Store().Open(folder));

    Engine::Log::Capture capture;
    EXPECT_EQ(Global::PlayerProgress().CompletedLevels(), 1);
    EXPECT_EQ(StoredProgress(), good);
    const auto keys = CorruptKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(Store().GetString(keys[0]), GetParam().kept);
    EXPECT_TRUE(capture.Contains("last good copy was restored"));
}

// Puts value into the statement as an SQL expression, so the caller brings its quotes or the x'..'
// of a blob. UPDATE touches only a row that exists: without an earlier save it would succeed and
// change nothing. The function returns void because ASSERT_EQ needs it.
void SetProgressSql(const std::filesystem::path& file, const char* value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("UPDATE kv SET value = ") + value + " WHERE key = 'Progress'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The blob's kept text is built with an explicit length of 3, because the plain literal would end
// at its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Values, OddStoredValue,
    ::testing::Values(OddValue{"EmptyText", [](const auto& f) { SetProgressSql(f, "''"); }, ""},
                      OddValue{"Blob", [](const auto& f) { SetProgressSql(f, "x'7b00ff'"); },
                               std::string("{\0\xff", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorruptProgress, ADocumentWithBadFieldsIsKeptAsIsAndNeverBecomesTheGoodCopy) {
    Global::PlayerProgress().CompleteLevel();
    Reload();
    Global::PlayerProgress();
    const std::string good = Store().GetString("Progress.LastGood");
    Reload();
    // Negative amounts and level count, a second coin entry, a negative ball level, a wrong type.
    const std::string stored =
        R"({"currenciesData":{"currencyDatas":[{"Currency":0,"Amount":40},{"Currency":1,"Amount":-7},)"
        R"({"Currency":0,"Amount":2}]},"completedLevels":-3,"isSoundsEnabled":"yes",)"
        R"("ballsData":{"balls":{"columns":[{"cells":[-2147483648,2]}]}}})";
    Store().SetString("Progress", stored);

    Engine::Log::Capture capture;
    PlayerProgress& p = Global::PlayerProgress();
    EXPECT_EQ(p.CurrenciesData().currencyDatas.size(), 2u);
    // The second soft entry is folded into the first, 40 + 2 = 42, which leaves two entries; the
    // hard amount of -7 becomes 0.
    EXPECT_EQ(p.CurrenciesData().GetAmount(ECurrencyType::Soft), 42);
    EXPECT_EQ(p.CurrenciesData().GetAmount(ECurrencyType::Hard), 0);
    EXPECT_EQ(p.CompletedLevels(), 0);
    EXPECT_EQ(p.BallsData().Balls()(0, 0), 0);
    EXPECT_EQ(p.BallsData().Balls()(0, 1), 2);
    // Each log line gives the place in the stored text, with indexes from 0: currencyDatas/2 is
    // the third entry, counted before the merge.
    for (const char* field : {"/currenciesData/currencyDatas/1/Amount: -7 is below zero",
                              "/currenciesData/currencyDatas/2: a second entry for currency 0",
                              "/completedLevels: -3 is below zero", "/isSoundsEnabled",
                              "/ballsData/balls/columns/0/cells/0: -2147483648 is below zero"})
        EXPECT_TRUE(capture.Contains(field)) << field;
    const auto keys = CorruptKeys();
    ASSERT_EQ(keys.size(), 1u);
    // The load went on with repaired values, yet the whole original text is set aside, so what the
    // repair dropped can still be looked up.
    EXPECT_EQ(Store().GetString(keys[0]), stored);
    EXPECT_EQ(Store().GetString("Progress.LastGood"), good);
    EXPECT_EQ(Store().PendingChanges(), 0u);
}

// Boards with no ball: the new-game ball comes back at start-up, so the cannon has something to fire.
struct BadBoard {
    const char* name;
    const char* ballsData; // "" leaves the key out
    int width, height;     // of the board afterwards
};

void PrintTo(const BadBoard& b, std::ostream* os) {
    *os << b.name;
}

class BoardWithoutABall : public ProgressTest, public ::testing::WithParamInterface<BadBoard> {};

TEST_P(BoardWithoutABall, GetsTheNewGameBallBackAtStartUp) {
    const std::string ballsData = GetParam().ballsData;
    Store().SetString("Progress", R"({"completedLevels":3)" +
                                      (ballsData.empty() ? std::string() : R"(,"ballsData":)" + ballsData) +
                                      "}");
    Engine::Log::Capture capture;
    PlayerProgress& p = Global::PlayerProgress();
    p.Initialize();
    const Matrix<int32_t>& board = p.BallsData().Balls();
    EXPECT_EQ(board.Width(), GetParam().width);
    EXPECT_EQ(board.Height(), GetParam().height);
    EXPECT_EQ(board(0, 0), 1);
    EXPECT_TRUE(capture.Contains("held no ball"));
    EXPECT_EQ(StoredProgress(), p.ToJson()); // saved
    EXPECT_EQ(p.CompletedLevels(), 3);
}

// Boards that cannot be read or have no cells become the new-game 3 x 2, while AllEmpty keeps its
// own two columns of one cell; in both cases the ball goes to (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardWithoutABall,
    ::testing::Values(BadBoard{"Missing", "", 3, 2}, BadBoard{"WrongType", R"({"balls":"full"})", 3, 2},
                      BadBoard{"NoColumns", R"({"balls":{"columns":[]}})", 3, 2},
                      BadBoard{"AllEmpty", R"({"balls":{"columns":[{"cells":[0]},{"cells":[0]}]}})", 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, APlayerNameIsMadeOnceOnFirstRead) {
    Engine::Random::InitState(5);
    Ranks::RanksData& ranks = Global::PlayerProgress().RanksData();
    const std::string name = ranks.PlayerName();
    EXPECT_TRUE(std::regex_match(name, std::regex("Player_[0-9]{5}"))) << name;
    // Player_ has seven characters, so the number starts at index 7. The lower bound is included
    // and the upper is not, and both have five digits, as the pattern asks.
    const int number = std::stoi(name.substr(7));
    EXPECT_GE(number, 14245);
    EXPECT_LT(number, 98596);
    EXPECT_EQ(ranks.PlayerName(), name);
    EXPECT_NE(StoredProgress().find(name), std::string::npos);
}

TEST_F(ProgressTest, ANameThatIsNotValidUtf8IsSavedWithoutFailing) {
    Global::PlayerProgress().RanksData().SetPlayerName("Bad\xc3");
    // 0xC3 opens a two-byte UTF-8 sequence that the string never finishes; the saved text has
    // U+FFFD, bytes EF BF BD, in its place.
    EXPECT_NE(StoredProgress().find("\"playerName\":\"Bad\xEF\xBF\xBD\""), std::string::npos);
}

TEST_F(ProgressTest, QuestEntriesStayPutWhileMoreAreAdded) {
    auto& quests = Global::PlayerProgress().DailyQuestsData();
    DailyQuests::DailyQuestProgressData& first = quests.GetDailyQuestProgressData(1);
    // Callers may hold the reference across lookups, so adding 48 entries, ids 2 to 49, must not
    // move the first. A container that relocates its elements as it grows would leave first
    // dangling, and AddProgress below would write to freed memory.
    for (int id = 2; id < 50; ++id)
        quests.GetDailyQuestProgressData(id);
    first.AddProgress(4);
    EXPECT_EQ(quests.GetDailyQuestProgressData(1).Progress(), 4);
    EXPECT_EQ(&quests.GetDailyQuestProgressData(1), &first);
}

TEST_F(ProgressTest, CountersSaturateInsteadOfOverflowing) {
    PlayerProgress& p = Global::PlayerProgress();
    p.SetCompletedLevels(INT32_MAX);
    p.CompleteLevel();
    EXPECT_EQ(p.CompletedLevels(), INT32_MAX);
    p.RanksData().AddPlayerPoints(INT32_MAX);
    p.RanksData().AddPlayerPoints(5);
    EXPECT_EQ(p.RanksData().PlayerPoints(), INT32_MAX);
    // Experience takes negative amounts here, unlike rewards, and stops at INT32_MIN instead of
    // wrapping to a large positive number.
    p.BattlePassData().AddExperience(INT32_MIN);
    p.BattlePassData().AddExperience(-1);
    EXPECT_EQ(p.BattlePassData().SeasonExperience(), INT32_MIN);
}

} // namespace
