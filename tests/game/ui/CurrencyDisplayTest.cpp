// Currency counters that roll, the fly-to animation into the top-most counter, the experience bar and
// the level currency, and their texts: short numbers as rich text, fitted rather than cut.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/IntegerFormatter.h"
#include "game/progress/Currencies.h"
#include "game/ui/CurrencyDisplay.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Orvane;
using namespace Orvane::UI;
using Engine::GameObject;

namespace {

// Checks the currency counters, the icons that fly into them, the experience bar and the level
// currency by stepping frames and reading back texts, fills and scales. The first fixture builds a
// canvas and puts pages with a coins and a gems counter on it; a test then changes a balance or
// starts a flight and looks at the labels and at the canvas's children. The second fixture writes
// its own small templates and drives the bar widgets directly. Checks made before a step cover
// what a call does at once, checks after it cover the animation, so moving a step changes what is
// tested.
class CurrencyDisplayTest : public UITestBase {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests use both pointers
    // unchecked.
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
        animator = CurrencyAnimator::Instance();
        ASSERT_NE(animator, nullptr);
    }
    /// A page (a stand-in screen) under the screens container with a coins and a gems counter.
    GameObject* Page(const std::string& name, glm::vec2 counterAt) {
        // A page made later is a later sibling and so lies above the earlier ones; the test of the
        // top-most target relies on this order.
        GameObject* page = Engine::UI::CreateUIObject(name, &ui->ScreensContainer()->GetTransform());
        Engine::UI::RectTransform::Of(*page).Stretch();
        for (const char* counter : {"UI/Templates/CoinsCounter", "UI/Templates/GemsCounter"}) {
            GameObject* c = Engine::Instantiate(std::string_view(counter), &page->GetTransform());
            Engine::UI::RectTransform::Of(*c).SetAnchoredPosition(counterAt);
            // The position is a by-value copy, so the shift stays in this call: from x = -200 the
            // coins counter sits at -200 and the gems counter at 120.
            counterAt.x += 320;
        }
        return page;
    }
    // Returns null when the page has no counter of that currency. The tests use the result
    // unchecked, so they ask only for the two currencies that a page is built with.
    static CurrencyIndicator* CounterOf(GameObject* page, ECurrencyType currency) {
        std::vector<CurrencyIndicator*> all;
        page->GetComponentsInChildren(all);
        for (CurrencyIndicator* c : all)
            if (c->Currency() == currency) return c;
        return nullptr;
    }
    static std::string TextOf(CurrencyIndicator* c) {
        return c->GetGameObject().Find("Amount")->GetComponent<Engine::UI::Label>()->GetText();
    }
    // Counts only direct children of the canvas object, where the icons are made. Icons already
    // being destroyed are left out, since they can still be in the child list after they have
    // arrived.
    int FlyingIcons() const {
        int n = 0;
        for (Engine::Transform* t : ui->GetTransform().Children())
            if (t->GetGameObject().Name() == "CurrencyImage" && !t->GetGameObject().IsDestroying()) ++n;
        return n;
    }

    UIController* ui = nullptr;
    CurrencyAnimator* animator = nullptr;
};

TEST_F(CurrencyDisplayTest, ACounterRollsToTheNewestAmountAlsoWhilePaused) {
    // The balance is set before the counter exists, so the counter shows 200 after its first frame
    // instead of rolling up from 0.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 200);
    GameObject* page = Page("Lobby", {-200, 600});
    Step();
    CurrencyIndicator* coins = CounterOf(page, ECurrencyType::Soft);
    EXPECT_EQ(TextOf(coins), "200");

    // With game time stopped, the roll can only advance on time that ignores the time scale.
    Engine::Time::SetTimeScale(0.0f);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 1000);
    EXPECT_EQ(coins->PreviousAmount(), 1200); // the target is taken at once
    Step(6);                                  // 0.1 s of the 0.25 s roll
    const std::string midway = TextOf(coins);
    // Midway is only known to be neither end of the roll, so this holds for any easing that is
    // still under way after 0.1 s.
    EXPECT_NE(midway, "200");
    EXPECT_NE(midway, IntegerFormatter::FormatToShort(1200));
    // A second change during the roll rolls on from the last target and ends on the newest amount.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 300);
    Step(2);
    EXPECT_NE(TextOf(coins), IntegerFormatter::FormatToShort(1500));
    StepSeconds(CurrencyIndicator::AnimationDuration + 0.05f);
    // 200 + 1000 + 300 = 1500, shortened to 1.5 with the K in a smaller size.
    EXPECT_EQ(TextOf(coins), "1.5<size=85%>K</size>");
    // The other currency's counter did not move.
    EXPECT_EQ(TextOf(CounterOf(page, ECurrencyType::Hard)), "0");
}

TEST_F(CurrencyDisplayTest, AHoldThatNoFlightComesToEndsOnItsOwn) {
    GameObject* page = Page("Lobby", {-200, 600});
    Step();
    CurrencyIndicator* coins = CounterOf(page, ECurrencyType::Soft);
    // The hold has to come before the balance changes, or the counter would start its roll to 50
    // right away.
    coins->HoldForFlyIn();
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 50);
    StepSeconds(1.0f);
    // One second is four times the length of a roll, so a text still at 0 shows that the hold
    // stopped it.
    EXPECT_EQ(TextOf(coins), "0");
    // The total wait is the timeout plus the second already spent, which leaves the 0.25 s roll
    // time to finish after the hold ends.
    StepSeconds(CurrencyIndicator::HoldTimeout);
    EXPECT_FALSE(coins->IsHolding());
    EXPECT_EQ(TextOf(coins), "50");
}

TEST_F(CurrencyDisplayTest, ShortNumbersAreRichTextAndALongAmountIsFittedNotCut) {
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 1500);
    GameObject* page = Page("Lobby", {-200, 600});
    Step();
    auto* label = CounterOf(page, ECurrencyType::Soft)
                      ->GetGameObject()
                      .Find("Amount")
                      ->GetComponent<Engine::UI::Label>();
    auto rich = label->Layout();
    EXPECT_EQ(rich.layout->Quads.size(), 4u); // "1.5K": the size tag is not drawn
    EXPECT_TRUE(rich.layout->Fits);

    label->SetRichText(false); // tags shown as written
    auto raw = label->Layout();
    // As plain text the tags count too: 21 characters give 21 quads, against 4 for the same amount
    // as rich text.
    EXPECT_EQ(raw.layout->Quads.size(), std::string("1.5<size=85%>K</size>").size());
    EXPECT_FALSE(raw.layout->Truncated); // nothing is cut: best fit shrinks the longer text instead
    EXPECT_LT(raw.layout->UsedSize, rich.layout->UsedSize);
    // The checks below measure the label as players see it, so the tags must be parsed again.
    label->SetRichText(true);

    // The largest balance still fits the pill.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, INT32_MAX);
    StepSeconds(0.4f);
    // The balance already held 1500, so the sum is beyond the 32-bit range; the expected text
    // requires the balance to stop at the maximum, not wrap to a negative number.
    EXPECT_EQ(label->GetText(), IntegerFormatter::FormatToShort(INT32_MAX));
    EXPECT_TRUE(label->Layout().layout->Fits);
}

TEST_F(CurrencyDisplayTest, IconsFlyIntoTheCounterOfTheTopMostScreen) {
    GameObject* lobby = Page("Lobby", {-200, 600});
    GameObject* popup = Page("Popup", {-200, -400});
    Step(2);
    CurrencyIndicator* target = CounterOf(popup, ECurrencyType::Hard);
    EXPECT_EQ(CurrencyAnimator::FindTarget(ECurrencyType::Hard), target);
    EXPECT_NE(CurrencyAnimator::FindTarget(ECurrencyType::Hard), CounterOf(lobby, ECurrencyType::Hard));

    const glm::vec2 start(270, 700);
    ASSERT_TRUE(animator->Animate(ECurrencyType::Hard, start, false));
    EXPECT_EQ(FlyingIcons(), CurrencyAnimator::ImagesCount);
    // Made at once at the start point, last under the manager (above every screen), no pointer target.
    Engine::Transform* last = ui->GetTransform().Children().back();
    EXPECT_EQ(last->GetGameObject().Name(), "CurrencyImage");
    EXPECT_NEAR(last->Position().x, start.x, 0.01f);
    EXPECT_FALSE(last->GetGameObject().GetComponent<Engine::UI::Image>()->RaycastTarget());
    EXPECT_EQ(last->GetGameObject().GetComponent<Engine::UI::Image>()->GetSprite(),
              target->Icon()->GetSprite());

    const auto& children = ui->GetTransform().Children();
    // The icons are the last ImagesCount children in the order they were made, so this index is
    // the first to fly. The Ref turns false once its object is destroyed, where a raw pointer
    // would be left dangling.
    Engine::Ref<GameObject> first(
        &children[children.size() - CurrencyAnimator::ImagesCount]->GetGameObject());
    StepSeconds(CurrencyAnimator::SpawnAnimationDuration - 0.05f);
    // The burst stays within its radius (UI units; half as many screen pixels here).
    ASSERT_TRUE(first);
    EXPECT_LE(glm::distance(glm::vec2(first->GetTransform().Position()), start),
              CurrencyAnimator::SpawnRadius * 0.5f + 1.0f);
    // Together with the wait above this is the burst plus the move plus 0.05 s, just past the
    // first icon's whole flight.
    StepSeconds(CurrencyAnimator::MoveAnimationDuration + 0.1f);
    EXPECT_FALSE(first); // arrived and gone
    // The icons follow each other one interval apart, so this wait covers the last one too.
    StepSeconds(CurrencyAnimator::SpawnInterval * CurrencyAnimator::ImagesCount + 0.1f);
    EXPECT_EQ(FlyingIcons(), 0);
}

TEST_F(CurrencyDisplayTest, TheFlightSpacingFollowsGameTime) {
    Page("Lobby", {-200, 600});
    Step(2);
    Engine::Time::SetTimeScale(0.0f);
    ASSERT_TRUE(animator->Animate(ECurrencyType::Soft, {270, 300}, false));
    // Two seconds is longer than the 1.6 s that later suffices for the whole flight, so any part
    // of it running on unscaled time would show here. The counters' own roll, in contrast, goes on
    // during a pause.
    StepSeconds(2);
    EXPECT_EQ(FlyingIcons(), CurrencyAnimator::ImagesCount); // nothing moves while the game is paused
    Engine::Time::SetTimeScale(1.0f);
    StepSeconds(1.6f);
    EXPECT_EQ(FlyingIcons(), 0);
}

TEST_F(CurrencyDisplayTest, WithoutACounterNothingFliesAndNothingSounds) {
    auto* audio = GameObject::Create("AudioManager")->AddComponent<Audio::AudioManager>();
    GameObject* page = Page("Lobby", {-200, 600});
    Step(2);
    // This was the only gems counter, and an inactive one does not count as a target.
    CounterOf(page, ECurrencyType::Hard)->GetGameObject().SetActive(false);
    // A playing sound appears as a child of the audio manager. Comparing with the count before the
    // call leaves out children it already had.
    const int before = audio->GetTransform().ChildCount();
    EXPECT_FALSE(animator->Animate(ECurrencyType::Hard, {270, 300}, true));
    EXPECT_EQ(FlyingIcons(), 0);
    EXPECT_EQ(audio->GetTransform().ChildCount(), before);
    // With a counter the sound plays once.
    EXPECT_TRUE(animator->Animate(ECurrencyType::Soft, {270, 300}, true));
    // One sound covers the whole flight, however many icons take part.
    EXPECT_EQ(audio->GetTransform().ChildCount(), before + 1);
}

// Supplies templates whose component fields name their children by path from the root, such as
// "Badge/Level", so renaming a child means changing the field and the tests' lookups as well.
class BarTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        Engine::Localization::LoadTable("English", R"({"max": "MAX"})", "test");
        // Here the fill is an Image, not a Slider. The levelTextFormat shapes the experience value
        // ("2 / 10"), while the badge shows the bare level.
        WriteAsset("Templates/Bar.json", R"({"name": "Bar", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 80]},
            {"type": "ExperienceBar", "useSlider": false, "mainSlider": "Fill", "experienceValueText": "Value",
             "levelBackground": "Badge", "levelText": "Badge/Level", "levelTextFormat": "{0} / {1}",
             "speedUpdateSlider": 0.4}],
          "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Label"}]},
            {"name": "Badge", "components": [{"type": "RectTransform"}],
             "children": [{"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]}]})");
        // The container and the slider are the same object, so hiding the container deactivates
        // "Bar" itself.
        WriteAsset("Templates/LevelCoins.json", R"({"name": "LevelCoins", "components": [
            {"type": "RectTransform"},
            {"type": "CurrencyLevel", "currencyText": "Text", "currencyIcon": "Icon", "sliderContainer": "Bar",
             "slider": "Bar", "speedUpdateSlider": 0.2}],
          "children": [
            {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Label"}]},
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]})");
    }
    static std::string Text(GameObject* o, const char* path) {
        return o->Find(path)->GetComponent<Engine::UI::Label>()->GetText();
    }
};

TEST_F(BarTest, AnAnimatedFillCompletesTheRunningOneFirstSoTheBarNeverRunsBackwards) {
    GameObject* o = Engine::Instantiate(std::string_view("Templates/Bar"));
    auto* bar = o->GetComponent<ExperienceBar>();
    bar->SetExperience(2, 10, 3, false, false);
    EXPECT_NEAR(bar->Fill(), 0.2f, 1e-6f);
    EXPECT_EQ(Text(o, "Value"), "2 / 10");
    EXPECT_EQ(Text(o, "Badge/Level"), "3");

    bar->SetExperience(6, 10, 3, true, false);
    Step(6);
    const float midway = bar->Fill();
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.6f);
    // The running fill goes from 0.2 to 6 / 10 = 0.6. It is finished first, and the new one then
    // starts at 0.6 towards 0.8; starting from the midway value would fail the check two frames
    // later.
    bar->SetExperience(8, 10, 3, true, false);
    EXPECT_NEAR(bar->Fill(), 0.6f, 1e-5f); // the old fill jumped to its end
    Step(2);
    EXPECT_GE(bar->Fill(), 0.6f);
    StepSeconds(0.5f);
    EXPECT_NEAR(bar->Fill(), 0.8f, 1e-5f);
    EXPECT_FALSE(bar->FillAnimation());

    // The top level: full, "MAX"; a level change pulses the badge and it comes back to its size.
    bar->SetExperience(9, true);
    // No frame has passed since the call, so the full bar is set directly and not rolled.
    EXPECT_NEAR(bar->Fill(), 1.0f, 1e-6f);
    EXPECT_EQ(Text(o, "Value"), "MAX");
    Step(10);
    EXPECT_GT(o->Find("Badge")->GetTransform().LocalScale().x, 1.05f);
    bar->SetLevel(10, true); // a pulse during a pulse starts over from the rest size
    StepSeconds(0.6f);
    // Had the second pulse taken the enlarged scale as its rest size, the badge would settle above
    // 1.
    EXPECT_NEAR(o->Find("Badge")->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(Text(o, "Badge/Level"), "10");
}

TEST_F(BarTest, TheLevelCurrencyRollsAndAnnouncesItsAmount) {
    GameObject* o = Engine::Instantiate(std::string_view("Templates/LevelCoins"));
    auto* coins = o->GetComponent<CurrencyLevel>();
    int announced = 0;
    EventBus::CurrencyLevelAmountChanged.Subscribe(this, [&] { ++announced; });
    coins->SetLevelCurrencyAmount(1200);
    // Amount and event are checked before any frame runs: both belong to the call itself, and only
    // the text lags behind with the roll.
    EXPECT_EQ(coins->Amount(), 1200);
    EXPECT_EQ(announced, 1);
    StepSeconds(coins->AnimationDuration + 0.05f);
    EXPECT_EQ(Text(o, "Text"), "1.2<size=85%>K</size>");
    coins->SetStateSlider(false);
    EXPECT_FALSE(o->Find("Bar")->ActiveSelf());
    coins->SetStateSlider(true);
    coins->SetSlider(1, 4, false);
    // 1 of 4 gives 0.25, reached without a step because the last argument turns the animation off.
    EXPECT_NEAR(o->Find("Bar")->GetComponent<Engine::UI::Slider>()->NormalizedValue(), 0.25f, 1e-6f);
}

} // namespace
