/*
 * Builds a small, complete battle from JSON written at run time, so a test can play it frame by
 * frame with numbers it knows. SetUp writes the shared assets. A test then describes its levels
 * with WriteCampaign, fills the board, calls MakeBattle for the scene and PlayLevel to get it
 * moving, and advances time with Step or StepUntil. An asset a test wants different has to be
 * rewritten before MakeBattle instantiates it. The recorders register themselves as the current
 * instance of their interface and note the calls they receive.
 */
#pragma once
// Battle tests with the balls, the cannon, the level flow and the perks, on assets of their own: a
// closed field (side walls, far wall, floor behind the cannon, danger zone), a unit ball and a cannon
// template, a perk bank, known balance numbers and talents, and level configurations made from cube
// lists. The screens and the game controller are recorded stand-ins of the two seams.
#include "BattleFixture.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Template.h"
#include "game/balls/BallsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/BattleSeams.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PhysicsLayers.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

/// A health bar for the seam: remembers what it was told.
class TestHealthBar : public Engine::Component, public Orvane::Gameplay::IHealthBar {
    // Needs the matching registration in FlowFixture.cpp, because the bar is created from a
    // template by its type name.
    ENGINE_COMPONENT(TestHealthBar)
public:
    // Appends instead of overwriting, so a test can check how many updates came, and whether each
    // was to jump or to animate, as well as the last value.
    void SetValue(float current, float max, bool immediately) override {
        values.push_back({current, max, immediately});
    }
    void PlaceAtScreenPoint(glm::vec2 point) override { placedAt = point; }
    struct Value {
        float current, max;
        bool immediately;
    };
    std::vector<Value> values;
    // Starts at -1, -1, so a bar that was never placed can be told from one placed at the corner
    // 0, 0.
    glm::vec2 placedAt{-1.0f};
};

/// The battle screens, recorded; the perks screen takes a choice from the test.
class RecordingScreens : public Orvane::Flow::IBattleScreens {
public:
    // Being a member or local of the test is enough to take the place of the real screens; the
    // destructor gives it up again.
    RecordingScreens() { SetInstance(this); }
    ~RecordingScreens() override { ClearInstance(this); }

    // Reports hidden at once, inside the call. Code that waits for the screen to go therefore
    // continues in the same frame, and a test needs no extra steps for an animation.
    void HideGameplayScreen(std::function<void()> onHidden) override {
        calls.push_back("hide gameplay");
        if (onHidden) onHidden();
    }
    // Both no screen and the configured gameplay screen get the bar; any other screen gets null.
    // With gameplayScreen left at null only the first case applies.
    Orvane::Gameplay::IHealthBar* GetLevelProgressBar(Orvane::UI::ScreenBase* screen) override {
        return screen == nullptr || screen == gameplayScreen ? progressBar : nullptr;
    }
    void ShowPerksScreen(std::vector<const Orvane::Perks::PerkConfig*> starterPerks,
                         std::function<void()> finish) override {
        calls.push_back("show perks");
        perksShown = true;
        starters = starterPerks;
        // The offer is drawn here, as the real manager would draw it for these starter perks, and
        // kept so that the test can inspect it before choosing.
        offer = Orvane::Global::PerksManager().GeneratePerks(starterPerks);
        // The parameter hides the member of the same name, hence `this->`. It has to be stored
        // before Choose below, which runs it.
        this->finish = std::move(finish);
        // With autoChoose the perk is applied and finish has run before ShowPerksScreen returns,
        // so the caller sees the whole choice as one synchronous step.
        if (autoChoose) Choose(0);
    }
    bool IsPerksScreenShown() const override { return perksShown; }
    void HidePerksScreen() override {
        calls.push_back("hide perks");
        perksShown = false;
    }
    void ShowLevelCompletedScreen(const Orvane::Flow::LevelResult& result) override {
        calls.push_back("result");
        results.push_back(result);
    }
    Engine::Transform* HudContainer() override { return hud; }

    /// Takes the i-th perk of the offer (nothing past its end) and hides the screen.
    void Choose(size_t i) {
        // The perk is applied before finish runs, so whatever the flow does next already sees its
        // effect.
        if (i < offer.size()) Orvane::Global::PerksManager().ApplyPerk(*offer[i]);
        perksShown = false;
        // Moved into a local first: if the callback opens the perks screen again, a new finish can
        // be stored without destroying the one still running. Choosing adds nothing to `calls`;
        // "hide perks" there means that the flow itself asked for it.
        if (auto f = std::move(finish)) f();
    }

    // One list for several kinds of call, so a test can check their order, for example that the
    // gameplay screen was hidden before the result came.
    std::vector<std::string> calls;
    std::vector<Orvane::Flow::LevelResult> results;
    std::vector<const Orvane::Perks::PerkConfig*> starters;
    std::vector<const Orvane::Perks::PerkConfig*> offer;
    std::function<void()> finish;
    bool perksShown = false;
    bool autoChoose = false;
    Orvane::Gameplay::IHealthBar* progressBar = nullptr;
    Orvane::UI::ScreenBase* gameplayScreen = nullptr;
    // Null until the test sets it, as CannonTest does, to give the health bar a parent.
    Engine::Transform* hud = nullptr;
};

/// The game controller's side of leaving a level, counted.
class RecordingGameController : public Orvane::IGameController {
public:
    RecordingGameController() { SetInstance(this); }
    ~RecordingGameController() override { ClearInstance(this); }
    // Counts without leaving anything, so the level and its objects are still there for the checks
    // that follow.
    void LeaveLevel() override { ++leaves; }
    void LoadContentGameplay() override { ++contentLoads; }
    void ReloadLobby() override { ++reloads; }
    int leaves = 0;
    int contentLoads = 0;
    int reloads = 0;
};

// Keeps a battle's assets, scene and helpers together for the tests derived from it. Nothing is
// instantiated in SetUp, which leaves a test free to replace a template, buy talents or fill the
// board first.
class FlowTest : public BattleTest {
protected:
    void SetUp() override {
        // Comes first, because the base fixture provides the asset folder that WriteAsset fills.
        BattleTest::SetUp();
        WriteAsset(
            "Parameters/GeneralParameters.json",
            R"({"coinRewardValue": 0.5, "levelHardReward": 5, "levelSpeed": 2, "initialDifficultyOffset": 0,
            "difficultyStepPerLevel": 0.1, "difficultyStepPerCycle": 0.5, "perksNumber": 1,
            "shipInitialHealth": 100, "refreshPreksPrice": 25})");
        // A chain bought in order; every position is free.
        WriteAsset("Parameters/TalentsParameters.json",
                   R"({"nodes": [{"Talent": "BallsDamage"}, {"Talent": "Coins"},
            {"Talent": "Health"}, {"Talent": "BallsSpeed"}],
            "talentInfos": [{"Talent": "BallsDamage", "Value": 0.5}, {"Talent": "Coins", "Value": 0.2},
                            {"Talent": "Health", "Value": 10}, {"Talent": "BallsSpeed", "Value": 0.5}]})");
        // Board of 4 by 2, eight cells. The ball's size of 0.5 is what scale perks multiply: 0.5 x
        // 1.5 = 0.75 in diameter.
        WriteAsset("Parameters/BallsParameters.json", R"({"inventorySizes": [[4, 2]], "speed": 12,
            "balls": [{"Ball": "Templates/TestBall", "Size": 0.5, "Color": "#ff0000", "Glow": 1}]})");
        // The vertical factor of 0 keeps the ball at its height. No friction, combined by minimum,
        // and full bounce, combined by maximum, make it rebound without losing speed whatever it
        // hits, so flights stay predictable.
        WriteAsset("Templates/TestBall.json", R"({"name": "Ball", "layer": 9, "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": false, "continuous": true, "freezeRotation": true,
             "linearFactor": [1, 0, 1]},
            {"type": "SphereCollider", "radius": 0.5,
             "material": {"friction": 0, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}},
            {"type": "Ball", "rigidbody": ".", "collider": ".", "body": "Body", "destroyVFX": ""}],
            "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]})");
        // The pivots are relative to the cannon, which MakeBattle puts at z -3. The fire pivot
        // ends up at -3 + 1 = -2 and the head of the queue at -3 - 1 = -4, with the next ball 0.5
        // further back at -4.5.
        WriteAsset("Templates/TestCannon.json", R"({"name": "Cannon", "components": [
            {"type": "Cannon", "maxAngle": 60, "sensitivity": 0.1, "deadZone": 10, "ballsInterval": 0.5,
             "aimLine": "AimLine", "firePivot": "FirePivot", "ballsPivot": "BallsPivot",
             "healthBarPrefab": "UI/TestHealthBar", "healthBarPivot": "HealthBarPivot", "destroyVFX": ""}],
            "children": [
              {"name": "AimLine", "components": [{"type": "LineRenderer",
                "points": [[0, 0.4, 1], [0, 0.4, 2], [0, 0.4, 3], [0, 0.4, 4]]}]},
              {"name": "FirePivot", "position": [0, 0.4, 1]},
              {"name": "BallsPivot", "position": [0, 0.4, -1]},
              {"name": "HealthBarPivot", "position": [0, 2, 0]}]})");
        WriteAsset("UI/TestHealthBar.json",
                   R"({"name": "HealthBar", "components": [{"type": "TestHealthBar"}]})");
        // Equal weights favour no perk in a draw, while the different drop limits let a test use
        // one up. The ids are what LevelSpec and Perk refer to, so renumbering an entry changes
        // which perk a test gets.
        WriteAsset("DataBanks/PerkBank.json", R"({"items": [
            {"id": 1, "perkName": "perk_add_ball", "weight": 10, "numberOfDropsPerGame": 3,
             "perkParameters": {"type": "AddBallPerkParameters"}},
            {"id": 2, "perkName": "perk_speed", "weight": 10, "numberOfDropsPerGame": 3,
             "perkParameters": {"type": "BallsSpeedPerkParameters", "multiplier": 0.25}},
            {"id": 3, "perkName": "perk_big", "weight": 10, "numberOfDropsPerGame": 2,
             "perkParameters": {"type": "BigBallPerkParameters", "scale": 1.5}},
            {"id": 4, "perkName": "perk_bouncy", "weight": 10, "numberOfDropsPerGame": 1,
             "perkParameters": {"type": "BouncyFloorPerkParameters"}},
            {"id": 5, "perkName": "perk_coins", "weight": 10, "numberOfDropsPerGame": 3,
             "perkParameters": {"type": "CoinsPerkParameters", "multiplier": 0.5}},
            {"id": 6, "perkName": "perk_damage", "weight": 10, "numberOfDropsPerGame": 5,
             "perkParameters": {"type": "DamagePerkParameters", "value": 0.25}},
            {"id": 7, "perkName": "perk_double", "weight": 10, "numberOfDropsPerGame": 1,
             "perkParameters": {"type": "DoubleShotPerkParameters", "damageMultiplier": 0.6}},
            {"id": 8, "perkName": "perk_explosive", "weight": 10, "numberOfDropsPerGame": 1,
             "perkParameters": {"type": "ExplosiveBallsPerkParameters", "range": 4, "damageCoefficient": 0.5}},
            {"id": 9, "perkName": "perk_health", "weight": 10, "numberOfDropsPerGame": 2,
             "perkParameters": {"type": "HealthPerkParameters"}},
            {"id": 10, "perkName": "perk_aim", "weight": 10, "numberOfDropsPerGame": 2,
             "perkParameters": {"type": "LongAimPerkParameters", "distance": 3}},
            {"id": 11, "perkName": "perk_push", "weight": 10, "numberOfDropsPerGame": 3,
             "perkParameters": {"type": "PushLevelPerkParameters", "distance": 4}},
            {"id": 12, "perkName": "perk_slow", "weight": 10, "numberOfDropsPerGame": 2,
             "perkParameters": {"type": "SlowDownLevelPerkParameters", "coefficient": 0.8}}]})");
        // The side walls are 0.4 thick at x -6 and 6, so balls fly between -5.8 and 5.8, and the
        // far wall's 12.4 closes the field to their outer faces. The floor at z -6 lies behind the
        // cannon and the head of its queue. The zone's trigger reaches from z -0.15 to 0.15.
        WriteAsset("Templates/TestField.json", R"({"name": "Field", "children": [
            {"name": "LeftWall", "layer": 10, "position": [-6, 0.4, 10], "components": [
              {"type": "BoxCollider", "size": [0.4, 2, 40],
               "material": {"friction": 0, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}}]},
            {"name": "RightWall", "layer": 10, "position": [6, 0.4, 10], "components": [
              {"type": "BoxCollider", "size": [0.4, 2, 40],
               "material": {"friction": 0, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}}]},
            {"name": "TopWall", "layer": 10, "position": [0, 0.4, 30], "components": [
              {"type": "BoxCollider", "size": [12.4, 2, 0.4],
               "material": {"friction": 0, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}}]},
            {"name": "Floor", "layer": 11, "position": [0, 0.4, -6], "components": [
              {"type": "BoxCollider", "size": [12.4, 2, 0.4],
               "material": {"friction": 0, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}},
              {"type": "FloorCollider"}]},
            {"name": "DangerZone", "layer": 12, "position": [0, 0.5, 0], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [12, 1, 0.3]}, {"type": "DangerZone"}]},
            {"name": "LevelPivot", "position": [0, 0, 0]}]})");
    }

    /// Level configurations, in campaign order: each a list of cubes and its starter perk ids.
    struct LevelSpec {
        std::vector<CubeSpec> cubes;
        // Ids from the perk bank above, written into the level's configuration.
        std::vector<int> starterPerks;
    };
    // Writes a level and a configuration for each entry, then the list that puts the
    // configurations in order. Calling it again before MakeBattle replaces the campaign: the list
    // is written anew, so files left over from a longer one are no longer named.
    void WriteCampaign(const std::vector<LevelSpec>& levels) {
        std::string list;
        for (size_t l = 0; l < levels.size(); ++l) {
            std::string children;
            for (size_t i = 0; i < levels[l].cubes.size(); ++i) {
                const CubeSpec& c = levels[l].cubes[i];
                // Doubled braces are fmt's way to write a literal one. The third cube of a level
                // at x 2, z 20 with 50 hit points becomes "C2" at [2, 0.5, 20], and the override
                // sets health on the Cube of the template's root. Height 0.5 rests a unit cube on
                // the ground.
                children += fmt::format(
                    R"({}{{"template": "Templates/TestCube", "name": "C{}", "position": [{}, 0.5, {}],
                    "overrides": {{".": {{"Cube": {{"health": {}, "initialPerk": {}}}}}}}}})",
                    i ? "," : "", i, c.x, c.z, c.health, c.initialPerk ? "true" : "false");
            }
            WriteAsset(
                fmt::format("Levels/Flow{}.json", l),
                fmt::format(R"({{"name": "Level", "components": [{{"type": "Level"}}], "children": [{}]}})",
                            children));
            std::string perks;
            // The separator goes before each id but the first, because JSON allows no trailing
            // comma. No ids give an empty list.
            for (size_t p = 0; p < levels[l].starterPerks.size(); ++p)
                perks += fmt::format("{}{}", p ? ", " : "", levels[l].starterPerks[p]);
            WriteAsset(fmt::format("Levels/FlowConfig{}.json", l),
                       fmt::format(R"({{"title": "t{}", "prefab": "Levels/Flow{}", "starterPerks": [{}]}})",
                                   l, l, perks));
            list += fmt::format("{}\"Levels/FlowConfig{}\"", l ? ", " : "", l);
        }
        WriteAsset("Parameters/LevelsParameters.json", "{\"levels\": [" + list + "]}");
    }

    /// The battle scene: the field, the cannon at z = -3, the touch area and the level controller.
    void MakeBattle() {
        // The managers are ready before the first object is created, so components that ask for
        // them while waking up find them initialized. Everything made below hangs under `battle`,
        // so destroying that one object takes the whole scene with it.
        Orvane::Global::BallsManager().Initialize();
        Orvane::Global::TalentsManager().Initialize();
        Orvane::Global::PerksManager().Initialize();
        battle = Engine::GameObject::Create("Battle");
        field = Engine::Instantiate(std::string_view("Templates/TestField"), &battle->GetTransform());
        Engine::GameObject* spot = Engine::GameObject::Create("CannonSpot", &battle->GetTransform());
        spot->GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
        Engine::GameObject* c =
            Engine::Instantiate(std::string_view("Templates/TestCannon"), &spot->GetTransform());
        cannon = c->GetComponent<Orvane::Gameplay::Cannon>();
        input = Engine::GameObject::Create("Input", &battle->GetTransform())
                    ->AddComponent<Orvane::Gameplay::CannonInput>();
        Engine::GameObject* lc = Engine::GameObject::Create("LevelController", &battle->GetTransform());
        controller = lc->AddComponent<Orvane::Flow::LevelController>();
        // A test may swap in a field without this child; the controller then gets no pivot instead
        // of a bad pointer.
        controller->startLevelPivot =
            field->Find("LevelPivot") ? &field->Find("LevelPivot")->GetTransform() : nullptr;
        // What the gameplay screen does with the first press.
        Orvane::Gameplay::CannonInput::InputPress.UnsubscribeAll(this);
        // InputPress is static and outlives the scene. Dropping the earlier subscription first
        // means that a second MakeBattle in one test does not make one press run the level twice.
        Orvane::Gameplay::CannonInput::InputPress.Subscribe(
            this, [ref = Engine::Ref<Orvane::Flow::LevelController>(controller)] {
                // The Ref turns null once the controller is destroyed, so a later press does
                // nothing. A captured raw pointer would dangle here.
                if (Orvane::Flow::LevelController* c = ref.Get()) c->RunLevel();
            });
    }
    /// Prepares, launches and runs the level (the first press is simulated by RunLevel).
    void PlayLevel(bool run = true) {
        // The order is fixed: the level has to exist before its cubes can have their first frame,
        // and they have to be registered before the launch. Pass false to stop before the run and
        // let the test make the first press itself.
        controller->PrepareLevel();
        Step(1); // cubes register on their first frame
        controller->StartLevel();
        Step(1);
        if (run) controller->RunLevel();
    }
    /// Puts balls of these levels on the board (row-major), replacing what it held.
    static void SetBoard(const std::vector<int>& levels) {
        // A reference to the manager's own matrix, so the writes take effect directly.
        auto& matrix = Orvane::Global::BallsManager().GetMatrix();
        // Runs along with the cells, row by row: on a width of 4 the sixth level, index 5, lands
        // at x 1, y 1. Cells past the end of the list are set to 0, and levels past the eighth
        // cell are dropped.
        int i = 0;
        for (int y = 0; y < matrix.Height(); ++y)
            for (int x = 0; x < matrix.Width(); ++x, ++i)
                matrix(x, y) = i < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(i)] : 0;
    }
    /// Buys the first n positions of the talent chain (damage, coins, health, speed).
    static void BuyTalents(int n) {
        // Buys in chain order from the start, so 3 gives damage, coins and health, and the cannon
        // starts with 100 + 10 = 110. The type is dereferenced unchecked, so n has to stay within
        // the four nodes SetUp writes.
        auto& talents = Orvane::Global::TalentsManager();
        for (int i = 0; i < n; ++i) {
            Orvane::Talents::TalentID id{i, -1, -1};
            talents.Purhase(*talents.GetTalentType(id), id);
        }
    }
    /// A perk of the bank by id.
    static const Orvane::Perks::PerkConfig& Perk(int id) { return *Orvane::Global::PerkBank()->GetItem(id); }
    Orvane::Levels::Level* TheLevel() const { return controller->CurrentLevel(); }
    /// Runs frames until `done` or `limit` frames; true when done.
    bool StepUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no time. At
        // 60 frames a second the default limit is 10 seconds of play.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step(1);
        }
        // One more look after the last frame, which may be the one that fulfilled it.
        return done();
    }

    // These pointers own nothing. They are null until MakeBattle sets them and belong to the
    // objects of the scene, so do not use them after destroying it.
    Engine::GameObject* battle = nullptr;
    Engine::GameObject* field = nullptr;
    Orvane::Gameplay::Cannon* cannon = nullptr;
    Orvane::Gameplay::CannonInput* input = nullptr;
    Orvane::Flow::LevelController* controller = nullptr;
};
