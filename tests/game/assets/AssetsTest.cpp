// Every designer file loads without a complaint: each parameters asset and bank through the type that reads
// it, each template checked and instantiated, each scene built. A failure names the file and field, as the
// loaders' log lines do.
#include "support/GameTest.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/audio/SoundConfig.h"
#include "game/balls/BallsParameters.h"
#include "game/content/ContentManager.h"
#include "game/core/DebugParameters.h"
#include "game/core/Global.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/FeelParameters.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/gameplay/perks/PerkConfig.h"
#include "game/meta/Achievements.h"
#include "game/meta/BattlePassParameters.h"
#include "game/meta/DailyQuests.h"
#include "game/meta/DailyRewardsParameters.h"
#include "game/meta/MetaSystemsParameters.h"
#include "game/progress/Reward.h"
#include "game/ranks/RanksParameters.h"
#include "game/store/IAP.h"
#include "game/store/StoreParameters.h"
#include "game/talents/TalentsParameters.h"
#include "game/tutorials/TutorialsParameters.h"

#include <functional>
#include <map>

namespace {

// Writes no assets of its own, unlike the other fixtures: these tests are about the files as they
// ship.
class ShippedAssets : public Testing::GameTest {
protected:
    /// Fails the test with every warning or error logged while `load` ran.
    void ExpectQuiet(const std::string& what, const std::function<void()>& load) {
        // Only what is logged while this object lives is seen, so the loading itself must happen
        // inside the callback. An asset that was already loaded and is merely returned again may
        // have nothing left to say.
        Engine::Log::Capture log;
        load();
        for (const std::string& line : log.Lines())
            ADD_FAILURE() << what << ": " << line;
    }
};

// One entry per file under Parameters/ and DataBanks/: a new asset type needs a line here.
const std::map<std::string, std::function<void()>>& Loaders() {
    using namespace Orvane;
    // The keys are resource paths without an extension, in the form Resources::List returns them;
    // any other spelling would never be found. The loaders drop their results, since only the log
    // lines made on the way matter.
    static const std::map<std::string, std::function<void()>> loaders = {
        {"Parameters/GeneralParameters", [] { Global::GeneralParameters(); }},
        {"Parameters/DebugParameters", [] { Global::DebugParameters(); }},
        {"Parameters/CreativesParameters", [] { Global::CreativesParameters(); }},
        {"Parameters/FeelParameters", [] { Global::FeelParameters(); }},
        {"Parameters/BallsParameters", [] { Global::BallsParameters(); }},
        {"Parameters/TalentsParameters", [] { Global::TalentsParameters(); }},
        {"Parameters/BattlePassParameters", [] { Global::BattlePassParameters(); }},
        // The season designs load with the battle pass's parameters, which name them.
        {"Parameters/BattlePass/SeasonFrost", [] { Global::BattlePassParameters(); }},
        {"Parameters/BattlePass/SeasonEmber", [] { Global::BattlePassParameters(); }},
        {"Parameters/BattlePass/SeasonJungle", [] { Global::BattlePassParameters(); }},
        {"Parameters/LevelsParameters", [] { Global::LevelsParameters(); }},
        {"Parameters/LevelEditorParameters", [] { Global::LevelEditorParameters(); }},
        {"Parameters/AdsParameters", [] { Global::AdsParameters(); }},
        {"Parameters/StoreParameters", [] { Global::StoreParameters(); }},
        {"Parameters/DailyRewardsParameters", [] { Global::DailyRewardsParameters(); }},
        {"Parameters/DailyQuestsParameters", [] { Global::DailyQuestsParameters(); }},
        {"Parameters/AchievementsParameters", [] { Global::AchievementsParameters(); }},
        {"Parameters/MetaSystemsParameters", [] { Global::MetaSystemsParameters(); }},
        // Initialize checks the packs and every picture (missing, or without a cube on the grid).
        {"Parameters/ContentParameters", [] { Global::ContentManager().Initialize(); }},
        {"Parameters/RanksParameters",
         [] { Global::RanksParameters().Validate(Ranks::RanksParameters::ResourcePath()); }},
        {"Parameters/AnalyticsParameters", [] { Global::AnalyticsParameters(); }},
        {"Parameters/TutorialsParameters", [] { Global::TutorialsParameters(); }},
        {"Parameters/RewardContentsConfig",
         [] { Engine::Resources::Load<Rewards::RewardContentsConfig>("Parameters/RewardContentsConfig"); }},
        {"DataBanks/SoundBank", [] { Global::SoundBank(); }},
        {"DataBanks/PerkBank", [] { Global::PerkBank(); }},
        {"DataBanks/IAPBank", [] { Global::IAPBank(); }},
    };
    // The same map is returned on each call. The test below compares an iterator from one call
    // with the end from another, which is valid only within one container.
    return loaders;
}

// The walk goes over the files and not over the table, so a new file without a loader fails. A
// table entry whose file is gone is not noticed here.
TEST_F(ShippedAssets, EveryParametersAssetAndBankLoadsClean) {
    std::vector<std::string> files = Engine::Resources::List("Parameters");
    for (const std::string& bank : Engine::Resources::List("DataBanks"))
        files.push_back(bank);
    // An empty listing, as from a wrong resource root, would otherwise let the loop pass without
    // checking anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        auto it = Loaders().find(file);
        if (it == Loaders().end()) {
            ADD_FAILURE() << file << ": no loader in this test; add the asset's type to Loaders()";
            // Going on instead of stopping lets one run name every file that lacks a loader.
            continue;
        }
        ExpectQuiet(file, it->second);
    }
}

// Each template goes through its whole life inside the capture: load, check, build, one frame,
// destruction. A complaint at any of these stages is reported under the template's path.
TEST_F(ShippedAssets, EveryTemplateChecksCleanAndInstantiates) {
    std::vector<std::string> templates = Engine::Resources::List("Templates");
    ASSERT_FALSE(templates.empty());
    for (const std::string& path : templates) {
        // A failed ASSERT inside the lambda returns from the lambda only, so one broken template
        // does not keep the others from being checked.
        ExpectQuiet(path, [&] {
            auto t = Engine::Resources::Load<Engine::Template>(path);
            ASSERT_NE(t, nullptr) << path;
            // The template keeps its own list of messages, which is checked besides the log.
            for (const std::string& m : t->Messages())
                ADD_FAILURE() << m;
            // A scene is not instantiated as an object; here only its loading and messages are
            // checked. Building is left to EverySceneBuilds.
            if (t->IsScene()) return;
            Engine::GameObject* o = Engine::Instantiate(t);
            EXPECT_NE(o, nullptr) << path;
            // One frame lets the new components run, so that complaints from their first update
            // are caught as well as those from building.
            Step();
            // Destroyed inside the capture, so complaints on the way out count too, and the next
            // template starts without this one's objects.
            if (o) Engine::DestroyImmediate(o);
        });
    }
}

TEST_F(ShippedAssets, TheDebugMenuTemplateChecksCleanAndInstantiates) {
    ExpectQuiet("DebugMenuController", [&] {
        // This template's path lies outside the Templates folder, so the listing in the test above
        // does not reach it.
        auto t = Engine::Resources::Load<Engine::Template>("DebugMenuController");
        ASSERT_NE(t, nullptr);
        for (const std::string& m : t->Messages())
            ADD_FAILURE() << m;
        Engine::GameObject* o = Engine::Instantiate(t);
        // Stops the lambda here on a null object, because the steps below use it without a check.
        ASSERT_NE(o, nullptr);
        Step();
        Engine::DestroyImmediate(o);
    });
}

TEST_F(ShippedAssets, EverySceneBuilds) {
    for (const std::string& path : Engine::Resources::List("Scenes")) {
        // The start scene is built by the app itself; loading it twice would make two of its singletons.
        if (path == "Scenes/Start") continue;
        ExpectQuiet(path, [&] {
            // Loading happens inside the capture, so a scene that builds but logs a warning fails
            // as well.
            Engine::Scene* scene = Engine::SceneManager::LoadScene(path);
            ASSERT_NE(scene, nullptr) << path;
            Step(2);
            // The unload is asynchronous, so a frame is run after it, still inside the capture,
            // before the next scene is loaded.
            Engine::SceneManager::UnloadSceneAsync(scene);
            Step();
        });
    }
}

} // namespace
