// The talents page in the shipped lobby: the rows and the lines of a tree with branches, the scroll to
// the first ready talent, node states and alert marks, the purchase popup in each state with its value
// formatting, a purchase through the popup, and the talents badge.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "game/balls/BallsManager.h"
#include "game/core/Global.h"
#include "game/debug/SpendingRules.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"
#include "game/talents/ui/TalentNodeUI.h"
#include "game/talents/ui/TalentsAlertIndicator.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyTalentsPage.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>

using namespace Orvane;
using namespace Orvane::UI;
using Lobby::Pages::LobbyTalentsPage;
using Talents::ETalentState;
using Talents::TalentID;
using Talents::TalentNodeUI;

namespace {

/// A node with branches of lengths 2 and 1 between two plain nodes; values that show the rounding.
constexpr const char* BranchedTree = R"({"nodes": [
    {"Talent": "BallsDamage"},
    {"Talent": "Coins", "UseBranches": true, "Branches": [{"Talents": ["BallsSpeed", "Health"]}, {"Talents": ["LevelSpeed"]}]},
    {"Talent": "BallsPrice"}],
  "talentInfos": [
    {"Talent": "BallsDamage", "Price": 0, "Value": 0.125, "Icon": "Sprites/Talents/balls_damage", "Title": "talent_title_balls_damage", "Description": "talent_description_balls_damage", "Format": "Percentages"},
    {"Talent": "Coins", "Price": 10, "Value": 0.1, "Icon": "Sprites/Talents/coins", "Title": "talent_title_coins", "Description": "talent_description_coins", "Format": "Percentages"},
    {"Talent": "BallsSpeed", "Price": 10, "Value": 0.05, "Icon": "Sprites/Talents/balls_speed", "Title": "talent_title_balls_speed", "Description": "talent_description_balls_speed", "Format": "Percentages"},
    {"Talent": "Health", "Price": 7, "Value": 0.5, "Icon": "Sprites/Talents/health", "Title": "talent_title_health", "Description": "talent_description_health", "Format": "Integer"},
    {"Talent": "LevelSpeed", "Price": 20, "Value": 0.05, "Icon": "Sprites/Talents/level_speed", "Title": "talent_title_level_speed", "Description": "talent_description_level_speed", "Format": "Percentages"},
    {"Talent": "BallsPrice", "Price": 15, "Value": 0.05, "Icon": "Sprites/Talents/balls_price", "Title": "talent_title_balls_price", "Description": "talent_description_balls_price", "Format": "Percentages"}]})";

// Each test calls Start first, which sets `ui`, then OpenPage, which sets `lobby`; Node and
// OpenPopup dereference `lobby`, so they work only after that. Apart from a few direct purchases
// through the manager, the tests act through pointer taps and read the widgets back.
class TalentTreeTest : public UITestBase {
protected:
    /// The shipped assets, with the talent tree replaced when `tree` is given.
    void Start(const char* tree = nullptr) {
        // The whole asset tree is copied because the private folder stands in for the shipped one.
        // The copy has to come before the new tree is written: std::filesystem::copy without an
        // overwrite option throws on a file that already exists.
        if (tree) {
            UseOwnAssets();
            const std::filesystem::path shipped = std::filesystem::path(ORVANE_SOURCE_DIR) / "assets";
            for (const auto& entry : std::filesystem::directory_iterator(shipped))
                if (entry.is_directory())
                    std::filesystem::copy(entry.path(), Engine::Resources::Root() / entry.path().filename(),
                                          std::filesystem::copy_options::recursive);
            WriteAsset("Parameters/TalentsParameters.json", tree);
            Engine::Resources::Clear();
        }
        // The tests compare against English sentences such as "Balls deal +12% damage", so the
        // texts and the language are set before the canvas is made.
        Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
        Engine::Localization::SetLanguage("English");
        Global::BallsManager().Initialize();
        // Comes after the tree file is replaced, so that the manager works with the test's tree.
        Global::TalentsManager().Initialize();
        const auto& systems = Global::MetaSystemsController();
        // Raises the completed levels to the unlock level of the Upgrades system, so that the tap
        // on the talents tab in OpenPage can open the page.
        Global::PlayerProgress().SetCompletedLevels(systems.GetCompletedLevelsToUnlock(MetaSystems::EMetaSystemType::Upgrades));
        ui = MakeCanvas();
        // ASSERT macros compile only in a function returning void, so the controller is left in
        // `ui` rather than returned.
        ASSERT_NE(ui, nullptr);
    }
    LobbyTalentsPage* OpenPage() {
        lobby = ui->ShowScreen<LobbyScreen>(std::make_shared<LobbyScreen::Parameters>());
        // 0.7 s is 42 frames. The tap that follows aims at the tab's centre at that moment, so the
        // lobby has to have settled by then.
        StepSeconds(0.7f);
        Tap(lobby->TalentsTab()->GetGameObject());
        Step(3);
        return lobby->GetUpgradesPage();
    }
    // Searches the page's current nodes on every call, so callers need not keep pointers across a
    // change of the page. Gives nullptr for a position that has no node.
    TalentNodeUI* Node(const TalentID& id) const {
        for (const auto& n : lobby->GetUpgradesPage()->SpawnedNodes())
            if (n->ID().IsSame(id)) return n.Get();
        return nullptr;
    }
    // The tap goes to the node's centre on the screen, so the node must exist and be in view. The
    // 30 frames after it let the popup appear; the result is null when none is open.
    TalentPurchasePopup* OpenPopup(const TalentID& id) {
        Tap(Node(id)->GetGameObject());
        StepSeconds(0.5f);
        return ui->GetScreen<TalentPurchasePopup>();
    }
    void ClosePopup(TalentPurchasePopup* popup) {
        Tap(*popup->GetGameObject().Find("Card/Close"));
        StepSeconds(0.5f);
    }
    // Sets the balance to exactly `amount` by spending all of it first: with 100 gems held,
    // Gems(9) leaves 9, not 109.
    static void Gems(int amount) {
        CurrencyTypeExtensions::Spend(ECurrencyType::Hard, CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard));
        CurrencyTypeExtensions::Add(ECurrencyType::Hard, amount);
    }
    /// A node's centre in the content's own units.
    static glm::vec2 InContent(const LobbyTalentsPage& page, const TalentNodeUI& node) {
        // Corners 0 and 2 are diagonal, so their midpoint is the centre. Taking it into the
        // content's space removes the scroll offset and the canvas scale, which makes nodes and
        // lines comparable.
        const auto c = Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(node.GetGameObject())).GetWorldCorners();
        return glm::vec2(page.Content()->GetTransform().InverseTransformPoint((c[0] + c[2]) * 0.5f));
    }

    UIController* ui = nullptr;
    LobbyScreen* lobby = nullptr;
};

TEST_F(TalentTreeTest, ANodeWithBranchesOfTwoAndOneMakesItsRowsAndItsLinesAfterLayout) {
    Start(BranchedTree);
    LobbyTalentsPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // A main node has a row to itself, and branch talents share a row by depth. Branch 0 holds two
    // talents and branch 1 holds one, so depth 0 has two nodes and depth 1 only one.
    std::vector<size_t> perRow;
    for (const auto& row : page->Rows()) {
        std::vector<TalentNodeUI*> nodes;
        row->GetGameObject().GetComponentsInChildren(nodes);
        perRow.push_back(nodes.size());
    }
    EXPECT_EQ(perRow, (std::vector<size_t>{1, 1, 2, 1, 1})) << "main, main, depth 0 of both branches, depth 1, main";

    std::vector<TalentID> order;
    for (const auto& n : page->SpawnedNodes())
        order.push_back(n->ID());
    // An id is main node, branch, depth, with -1 for both of the last two on a main node. {1, 1,
    // 0} is thus LevelSpeed and {1, 0, 1} is Health. Nodes are spawned row by row, so both depth 0
    // talents come before Health.
    const std::vector<TalentID> expected = {{0, -1, -1}, {1, -1, -1}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {2, -1, -1}};
    ASSERT_EQ(order.size(), expected.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(order[i].IsSame(expected[i])) << "node " << i;

    // Lines in the order their pairs were recorded; the last main node joins both finished branches.
    const std::vector<std::pair<TalentID, TalentID>> joins = {
        {{1, -1, -1}, {0, -1, -1}}, {{1, -1, -1}, {1, 0, 0}}, {{1, -1, -1}, {1, 1, 0}},
        {{1, 0, 0}, {1, 0, 1}},     {{2, -1, -1}, {1, 1, 0}}, {{2, -1, -1}, {1, 0, 1}}};
    // Fatal on a mismatch, because the loop below indexes the lines by the expected pairs.
    ASSERT_EQ(page->Lines().size(), joins.size());
    for (size_t i = 0; i < joins.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const Engine::UI::RectTransform& line = *page->Lines()[i];
        const glm::vec2 a = InContent(*page, *Node(joins[i].first));
        const glm::vec2 b = InContent(*page, *Node(joins[i].second));
        const glm::vec2 mid = glm::vec2(page->Content()->GetTransform().InverseTransformPoint(
            (line.GetWorldCorners()[0] + line.GetWorldCorners()[2]) * 0.5f));
        EXPECT_NEAR(mid.x, (a.x + b.x) * 0.5f, 0.5f);
        EXPECT_NEAR(mid.y, (a.y + b.y) * 0.5f, 0.5f);
        // The screen is 540 pixels wide for 1080 UI units, so a length taken in pixels would come
        // out at half the distance expected here.
        EXPECT_NEAR(line.Size().x, glm::length(b - a), 0.5f) << "content units, not screen pixels";
        // Turned from the first node towards the second.
        const glm::vec3 along = line.GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        // Both vectors have length one, so the dot product is 1 only when they point the same way;
        // a line turned backwards would give -1. The tolerance allows a little under one degree.
        EXPECT_NEAR(glm::dot(glm::vec2(along), glm::normalize(b - a)), 1.0f, 1e-4f);
        // Siblings are drawn in index order, so a line with a lower index than the first row lies
        // beneath the rows.
        EXPECT_LT(line.GetTransform().GetSiblingIndex(), page->Rows().front()->GetTransform().GetSiblingIndex())
            << "behind every row";
    }
}

// Walks one game through the tree: the free talent is bought by tapping, the next two directly
// through the manager, and each step checks what the page or the popup then shows.
TEST_F(TalentTreeTest, NodesShowTheirStatesAndAlertsAndThePopupFormatsTheValue) {
    Start(BranchedTree);
    ASSERT_NE(OpenPage(), nullptr);
    EXPECT_EQ(Node({0, -1, -1})->State(), ETalentState::Ready);
    EXPECT_TRUE(Node({0, -1, -1})->IsAlertShown()) << "the free first talent can always be bought";
    EXPECT_EQ(Node({1, -1, -1})->State(), ETalentState::Inactive);

    TalentPurchasePopup* popup = OpenPopup({0, -1, -1});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TitleText()->GetText(), Engine::Localization::Get("talent_title_balls_damage"));
    // 0.125 is 12.5 percent, an exact half, which goes to the even neighbour 12 rather than to 13.
    EXPECT_EQ(popup->DescriptionText()->GetText(), "Balls deal +12% damage") << "0.125 as a percentage";
    EXPECT_TRUE(popup->FreeObject()->ActiveSelf());
    EXPECT_FALSE(popup->PriceObject()->ActiveSelf());
    EXPECT_TRUE(popup->PurchaseButton()->Interactable()) << "free even without gems";

    Tap(popup->PurchaseButton()->GetGameObject());
    StepSeconds(0.5f);
    EXPECT_EQ(ui->GetScreen<TalentPurchasePopup>(), nullptr) << "the popup closes";
    EXPECT_EQ(Node({0, -1, -1})->State(), ETalentState::Purchased);
    EXPECT_EQ(Node({1, -1, -1})->State(), ETalentState::Ready);
    EXPECT_FALSE(Node({1, -1, -1})->IsAlertShown()) << "no gems for it";

    // A branch talent of Integer format: 0.5 is written rounded up.
    Gems(10);
    EXPECT_TRUE(Node({1, -1, -1})->IsAlertShown()) << "the marks follow the gems at once";
    ASSERT_TRUE(Global::TalentsManager().Purhase(Talents::ETalentType::Coins, {1, -1, -1}));
    // The last purchase did not go through the popup, so the test leaves the tab and returns to
    // show the page again.
    lobby->Tabs()->SelectTab(lobby->BattleTab());
    lobby->Tabs()->SelectTab(lobby->TalentsTab());
    // Coins cost the 10 gems given before, and BallsSpeed costs 10 more. Health comes after
    // BallsSpeed in the same branch, so this purchase makes it the next one there.
    Gems(10);
    ASSERT_TRUE(Global::TalentsManager().Purhase(Talents::ETalentType::BallsSpeed, {1, 0, 0}));
    popup = OpenPopup({1, 0, 1});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->DescriptionText()->GetText(), "+1 cannon health") << "0.5 as an integer";
    ClosePopup(popup);
}

// The rows below fill this by position, so the order of the fields matters. Exactly one of
// `purchase`, `purchased` and `inactive` is true in each row; `free` and `price` are compared only
// when `purchase` is.
struct PopupCase {
    const char* name;
    /// Positions bought before the popup opens, and the gems the player has then.
    std::vector<TalentID> bought;
    int gems;
    TalentID shown;
    bool purchase, purchased, inactive, free, interactable;
    int price;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// PopupCase. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupStates : public TalentTreeTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupStates, ThePopupShowsWhatTheStateOffers) {
    const PopupCase& c = GetParam();
    Start(BranchedTree);
    // The whole branched tree costs 62 gems, so 100 pays for any list of earlier purchases. The
    // balance is then replaced by the case's own, before the page is opened.
    Gems(100);
    // The ids must be listed in an order in which they can be bought, and each must name a node of
    // the tree, since its type is dereferenced.
    for (const TalentID& id : c.bought)
        ASSERT_TRUE(Global::TalentsManager().Purhase(*Global::TalentsManager().GetTalentType(id), id));
    Gems(c.gems);
    ASSERT_NE(OpenPage(), nullptr);
    // The mark needs a talent that is both ready and affordable: at a price of 10 it is off with 9
    // gems and on with 10.
    EXPECT_EQ(Node(c.shown)->IsAlertShown(), c.purchase && c.interactable);
    TalentPurchasePopup* popup = OpenPopup(c.shown);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PurchaseButton()->GetGameObject().ActiveSelf(), c.purchase);
    EXPECT_EQ(popup->PurchasedObject()->ActiveSelf(), c.purchased);
    EXPECT_EQ(popup->InactiveObject()->ActiveSelf(), c.inactive);
    if (c.purchase) {
        EXPECT_EQ(popup->FreeObject()->ActiveSelf(), c.free);
        EXPECT_EQ(popup->PriceObject()->ActiveSelf(), !c.free);
        EXPECT_EQ(popup->PurchaseButton()->Interactable(), c.interactable);
        EXPECT_EQ(popup->Price(), c.price);
        if (!c.free) {
            EXPECT_EQ(popup->PriceTexts().front()->GetText(), std::to_string(c.price));
        }
    }
    ClosePopup(popup);
}

// The 9 and 10 gem rows pin the price limit from both sides. The last two rows hold 50 gems, so
// the state and not the balance decides what is shown; {1, 0, 1} is out of reach because Coins and
// BallsSpeed are not bought. The names become part of the test names and must be plain letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, PopupStates,
    ::testing::Values(PopupCase{"FirstIsFree", {}, 0, {0, -1, -1}, true, false, false, true, true, 0},
                      PopupCase{"ReadyButTooDear", {{0, -1, -1}}, 9, {1, -1, -1}, true, false, false, false, false, 10},
                      PopupCase{"ReadyAndPaidFor", {{0, -1, -1}}, 10, {1, -1, -1}, true, false, false, false, true, 10},
                      PopupCase{"Purchased", {{0, -1, -1}}, 50, {0, -1, -1}, false, true, false, false, false, 0},
                      PopupCase{"NotReachableYet", {{0, -1, -1}}, 50, {1, 0, 1}, false, false, true, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TalentValueFormat, PercentagesRoundHalfToEvenAndIntegersRoundUp) {
    struct Case {
        EFormatType format;
        float value;
        const char* text;
    };
    // 12.5 goes down to 12 and 13.5 up to 14, both to the even neighbour. For integers 1.01
    // already gives 2, while 20 stays 20. A format value outside the known ones gives an empty
    // text.
    for (const Case& c : {Case{EFormatType::Percentages, 0.125f, "12"}, Case{EFormatType::Percentages, 0.135f, "14"},
                          Case{EFormatType::Percentages, 0.05f, "5"}, Case{EFormatType::Integer, 0.5f, "1"},
                          Case{EFormatType::Integer, 20.0f, "20"}, Case{EFormatType::Integer, 1.01f, "2"},
                          Case{static_cast<EFormatType>(7), 0.5f, ""}})
        EXPECT_EQ(TalentPurchasePopup::FormatValue(c.format, c.value), c.text) << c.value;
}

TEST_F(TalentTreeTest, ThePageOpensOnTheFirstReadyTalentOrOnTheLastOneWhenAllAreBought) {
    Start();
    Talents::TalentsManager& talents = Global::TalentsManager();
    // Far down the shipped tree: fourteen positions bought in the order the bot buys them.
    Gems(100000);
    // The next talent is asked for again in each pass, since every purchase changes what can be
    // bought. All of this happens before the page opens, because the scroll position on opening is
    // what is tested.
    for (int i = 0; i < 14; ++i) {
        const std::optional<TalentID> next = Debug::SpendingRules::TalentToBuy();
        ASSERT_TRUE(next);
        ASSERT_TRUE(talents.Purhase(*talents.GetTalentType(*next), *next));
    }
    LobbyTalentsPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Several branch talents can be ready together; the page is expected to pick the first in
    // spawn order, as this search does.
    TalentNodeUI* first = nullptr;
    for (const auto& n : page->SpawnedNodes())
        if (n->State() == ETalentState::Ready) {
            first = n.Get();
            break;
        }
    ASSERT_NE(first, nullptr);
    // The view's rectangle and the node's centre are both in screen pixels. The rectangle stays
    // valid for the later check, as scrolling moves the content and not the view.
    const Engine::UI::Rect view = page->ScrollView()->ViewRect().ScreenRect();
    const glm::vec2 at = CentreOf(first->GetGameObject());
    EXPECT_NEAR(at.y, view.Center().y, 1.0f) << "centred in the view";
    EXPECT_TRUE(view.Contains(at));

    // Everything bought: the last talent is brought into view (the end of the list).
    for (const auto& n : page->SpawnedNodes())
        if (talents.GetTalentState(n->ID()) != ETalentState::Purchased)
            Global::PlayerProgress().TalentsData().PurchaseTalent(n->ID());
    // The talents above were written straight into the progress, past price and order. Selecting
    // the tab again makes the page choose its scroll position anew.
    lobby->Tabs()->SelectTab(lobby->BattleTab());
    lobby->Tabs()->SelectTab(lobby->TalentsTab());
    Step(2);
    // A vertical position of 0 is the bottom of the list, 1 the top.
    EXPECT_NEAR(page->ScrollView()->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_TRUE(view.Contains(CentreOf(page->SpawnedNodes().back()->GetGameObject())));
}

// The badge is read right after each purchase or change of gems, with no frame stepped between, so
// it has to follow those changes at once. The 10 gems given last are exactly the price of Coins,
// the next talent.
TEST_F(TalentTreeTest, TheTalentsBadgeStaysOffWhileOnlyTooDearTalentsAreReady) {
    Start(BranchedTree);
    ASSERT_NE(OpenPage(), nullptr);
    auto* badge = lobby->TalentsTab()->GetGameObject().GetComponentInChildren<DailyQuests::TalentsAlertIndicator>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->IsShown()) << "the first talent is free";
    ASSERT_TRUE(Global::TalentsManager().Purhase(Talents::ETalentType::BallsDamage, {0, -1, -1}));
    EXPECT_FALSE(badge->IsShown()) << "the next one costs gems the player has not";
    Gems(10);
    EXPECT_TRUE(badge->IsShown());
}

} // namespace
