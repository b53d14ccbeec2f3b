// The alert badge's base: listeners while enabled, a check at every enable and every event of its
// list, shown and hidden by its canvas group's alpha (never deactivated), nothing heard while disabled.
#include "support/GameTest.h"

#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/ui/AlertIndicatorBase.h"

#include <gtest/gtest.h>

using namespace Orvane;

namespace {

/// Shows while `ready`; re-checks after a talent purchase.
class TestIndicator : public AlertIndicatorBase {
    ENGINE_COMPONENT(TestIndicator)
public:
    void Use(Engine::UI::CanvasGroup* group) { canvasGroup = group; }
    bool ready = false;
    int checks = 0;

protected:
    void AddListeners() override { EventBus::TalentPurchased.Subscribe(this, &TestIndicator::UpdateState); }
    void RemoveListeners() override {
        EventBus::TalentPurchased.Unsubscribe(this, &TestIndicator::UpdateState);
    }
    bool CheckConditions() override {
        ++checks;
        return ready;
    }
};

} // namespace

ENGINE_REGISTER_COMPONENT(TestIndicator);

namespace {

class AlertIndicatorTest : public Testing::GameTest {};

TEST_F(AlertIndicatorTest, TheBadgeFollowsItsConditionWhileEnabledAndChecksAgainWhenItComesBack) {
    Engine::GameObject* badge = Engine::GameObject::Create("Badge");
    auto* group = badge->AddComponent<Engine::UI::CanvasGroup>();
    badge->SetActive(false);
    auto* indicator = badge->AddComponent<TestIndicator>();
    indicator->Use(group);

    badge->SetActive(true);
    EXPECT_EQ(indicator->checks, 1) << "checked when enabled";
    EXPECT_EQ(group->Alpha(), 0.0f);

    indicator->ready = true;
    EventBus::TalentPurchased.Raise();
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(badge->ActiveSelf()) << "hidden and shown by alpha only";
    indicator->ready = false;
    EventBus::TalentPurchased.Raise();
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(indicator->checks, 3);

    // Disabled (its page hidden): it hears nothing; back again, it checks at once.
    badge->SetActive(false);
    indicator->ready = true;
    EventBus::TalentPurchased.Raise();
    EXPECT_EQ(indicator->checks, 3);
    EXPECT_EQ(group->Alpha(), 0.0f);
    badge->SetActive(true);
    EXPECT_EQ(indicator->checks, 4);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(EventBus::TalentPurchased.ListenerCount(), 1u) << "one subscription per enabling";
}

} // namespace
