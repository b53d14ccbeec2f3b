/*
 * Covers how game code reaches its shared objects: singletons made on first access, configuration
 * assets read from JSON, and data banks whose items are looked up by id. Small probe types
 * declared here stand beside real game types, so missing files and duplicate ids can be staged
 * freely. The tests write the asset file first and then access it. Id fields are also checked on
 * their own, in reading and writing JSON.
 */
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "game/core/DataBank.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/DaysInGameManager.h"

#include <gmock/gmock.h>

using namespace Orvane;

namespace {

struct NoteConfig : DataBanks::DataBankItem {
    std::string text;
    static void Describe(Engine::Fields<NoteConfig>& f) {
        // The base description contributes the id; without it the items would be read with their
        // text only and could not be looked up.
        f.Base<DataBankItem>().Field("text", &NoteConfig::text);
    }
};
struct NoteBank : DataBanks::DataBank<NoteBank, NoteConfig> {
    ORVANE_ASSET_NAME(NoteBank)
};
struct NoteID : DataBanks::DataBankItemID<NoteBank, NoteConfig> {};

struct NoteUser {
    NoteID note;
    static void Describe(Engine::Fields<NoteUser>& f) { f.Field("note", &NoteUser::note); }
};

// No test writes a file for this asset, so it exercises the path where the configuration is
// missing.
class DebugParametersProbe : public StaticConfigAsset<DebugParametersProbe> {
public:
    ORVANE_ASSET_NAME(DebugParametersProbe)
    bool flag = false;
    static void Describe(Engine::Fields<DebugParametersProbe>& f) {
        f.Field("flag", &DebugParametersProbe::flag);
    }
};

struct Probes {
    ORVANE_GLOBAL_PARAMETERS(DebugParametersProbe, DebugParametersProbe)
};

struct Counted {
    // Static, so it keeps its value across tests and has to be reset before counting.
    static inline int made = 0;
    Counted() { ++made; }
};

class Registry : public Testing::GameTest {};

TEST_F(Registry, ManagersAreMadeByTheFirstAccessAndNeverReplaced) {
    // Asking whether the manager exists must not create it, or this first check would already
    // fail.
    EXPECT_FALSE(Singleton<DaysInGameManager>::Exists());
    DaysInGameManager& first = Global::DaysInGameManager();
    EXPECT_TRUE(Singleton<DaysInGameManager>::Exists());
    EXPECT_EQ(&first, &Global::DaysInGameManager());

    Counted::made = 0;
    Singleton<Counted>::Instance();
    Singleton<Counted>::Instance();
    EXPECT_EQ(Counted::made, 1);
}

TEST_F(Registry, ConfigurationAssetsLoadOnceFromParametersAndFallBackToDefaultsWhenMissing) {
    WriteAsset("Parameters/GeneralParameters.json", R"({"levelSpeed": 1.5, "startLevelRewards": [10, 20]})");
    const GeneralParameters* loaded = StaticConfigAsset<GeneralParameters>::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(&Global::GeneralParameters(), loaded);
    EXPECT_FLOAT_EQ(Global::GeneralParameters().LevelSpeed(), 1.5f);
    EXPECT_THAT(Global::GeneralParameters().StartLevelRewards(), ::testing::ElementsAre(10, 20));

    // Opened before the first access to the missing asset, so that its message is counted. Three
    // accesses follow but only one line may appear.
    Engine::Log::Capture capture;
    EXPECT_EQ(StaticConfigAsset<DebugParametersProbe>::Instance(), nullptr);
    // Instance gives null for a missing asset, while this accessor returns a reference and
    // therefore falls back to an object with default values.
    const auto& defaults = Probes::DebugParametersProbe();
    EXPECT_FALSE(defaults.flag);
    Probes::DebugParametersProbe();
    EXPECT_EQ(capture.Count("Parameters/DebugParametersProbe: configuration asset missing"), 1);
}

TEST_F(Registry, BankItemsAreFoundByIdAndIdsLookAgainWhenChanged) {
    WriteAsset(
        "DataBanks/NoteBank.json",
        R"({"items": [{"id": 3, "text": "three"}, {"id": 7, "text": "seven"}, {"id": 3, "text": "again"}]})");
    const NoteBank* bank = NoteBank::Instance();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->GetItem(3)->text, "three"); // the first of two with that id
    EXPECT_EQ(bank->GetItem(5), nullptr);

    NoteID none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Item(), nullptr);

    NoteID id = NoteID::Create<NoteID>(7);
    EXPECT_TRUE(id.IsValid());
    ASSERT_NE(id.Item(), nullptr);
    EXPECT_EQ(id.Item()->text, "seven");
    id.id = 3; // a stale cache must not answer
    EXPECT_EQ(id.Item()->text, "three");
    // No item has this id. The result must be null and not the item found for 3 just before.
    id.id = 99;
    EXPECT_EQ(id.Item(), nullptr);
}

TEST_F(Registry, IdFieldsReadAsNumbersOrObjectsAndWriteAsNumbers) {
    // One object is reused for all three reads, so each result is seen against the value left by
    // the one before.
    NoteUser user;
    Engine::ReadContext ctx("user.json");
    ASSERT_TRUE(Engine::FromJsonText(R"({"note": 7})", user, ctx));
    EXPECT_EQ(user.note.ID(), 7);
    ASSERT_TRUE(Engine::FromJsonText(R"({"note": {"id": 3}})", user, ctx));
    EXPECT_EQ(user.note.ID(), 3);
    EXPECT_EQ(ctx.ErrorCount(), 0);
    EXPECT_EQ(Engine::ToJsonText(user), R"({"note":3})");
    // A wrong type counts as one error but does not fail the whole read, and the field keeps its
    // earlier value, 3.
    ASSERT_TRUE(Engine::FromJsonText(R"({"note": "three"})", user, ctx));
    EXPECT_EQ(user.note.ID(), 3);
    EXPECT_EQ(ctx.ErrorCount(), 1);
}

TEST_F(Registry, AMissingBankIsNone) {
    UseOwnAssets();
    EXPECT_EQ(NoteBank::Instance(), nullptr);
    // A lookup through an id must cope with the bank itself being null.
    EXPECT_EQ(NoteID::Create<NoteID>(1).Item(), nullptr);
}

} // namespace
