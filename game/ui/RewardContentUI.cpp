/*
 * Creates reward views from templates and fills them with a reward's number and, for experience,
 * the season's icon. Spawn looks the template up, instantiates it and calls the virtual SetReward,
 * so each view type decides what it shows. The icon comes from a source function shared by all
 * experience views and kept in a function-local static.
 */
#include "game/ui/RewardContentUI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/Statics.h"
#include "game/gameplay/GeneralParameters.h"

ENGINE_REGISTER_COMPONENT(Orvane::Rewards::CurrencyRewardContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::Rewards::CrownRewardContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::Rewards::BattlePassExperienceRewardContentUI);

namespace Orvane::Rewards {

namespace {
// Returned by reference, so the setter, the statics reset and the views work on one object. It is
// built on first use and so does not depend on the initialisation order of other files.
std::function<Engine::Asset<Engine::UI::Sprite>()>& SeasonIconSource() {
    static std::function<Engine::Asset<Engine::UI::Sprite>()> source;
    return source;
}

void ShowNumber(const Engine::Ref<Engine::UI::Label>& label, int32_t value) {
    if (Engine::UI::Label* l = label.Get()) l->SetText(IntegerFormatter::FormatToShort(value));
}
} // namespace

RewardContentUI* RewardContentUI::Spawn(const Reward& reward, Engine::Transform* parent) {
    const Engine::Asset<RewardContentsConfig>& table =
        Global::GeneralParameters().RewardScreenRewardContents();
    // A missing table is handled like a missing entry: both end in the error below.
    Engine::Asset<Engine::Template> view = table ? table->GetRewardContentUI(reward) : nullptr;
    if (!view) {
        Engine::Log::Error("Parameters/GeneralParameters: rewardScreenRewardContents has no view for reward "
                           "type {} currency {}",
                           static_cast<int>(reward.Type), static_cast<int>(reward.Currency));
        return nullptr;
    }
    Engine::GameObject* object = Engine::Instantiate(view, parent);
    if (!object) return nullptr;
    auto* content = object->GetComponent<RewardContentUI>();
    if (!content) {
        Engine::Log::Error("{}: the reward view has no reward content component", view->File());
        // The instance is already under the parent, so it is removed at once rather than left
        // there unfilled.
        Engine::DestroyImmediate(object);
        return nullptr;
    }
    content->SetReward(reward);
    return content;
}

// Keeps a copy of the reward for Shown, which therefore holds the original amounts and not the
// formatted text.
void CurrencyRewardContentUI::SetReward(const Reward& reward) {
    shown = reward;
    ShowNumber(valueText, reward.ConvertedAmount());
}

void CurrencyRewardContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!valueText) report.Problem("valueText", "not set");
}

void CrownRewardContentUI::SetReward(const Reward& reward) {
    shown = reward;
    ShowNumber(valueText, reward.ConvertedAmount());
}

void CrownRewardContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!valueText) report.Problem("valueText", "not set");
}

void BattlePassExperienceRewardContentUI::SetSeasonIconSource(
    std::function<Engine::Asset<Engine::UI::Sprite>()> source) {
    static bool resetRegistered = false;
    // Registers the reset handler once, however often the source is replaced. The handler also
    // clears the flag, so the first call after a reset registers again.
    if (!resetRegistered) {
        resetRegistered = true;
        Statics::OnReset([] {
            SeasonIconSource() = {};
            resetRegistered = false;
        });
    }
    SeasonIconSource() = std::move(source);
}

// The source is asked on each call, so a view keeps its icon until SetReward runs again, even if
// the season changes meanwhile. Icon and placeholder are switched in opposite directions from the
// same test, so they are never both turned on here.
void BattlePassExperienceRewardContentUI::SetReward(const Reward& reward) {
    shown = reward;
    ShowNumber(valueText, reward.Amount);
    const auto& source = SeasonIconSource();
    Engine::Asset<Engine::UI::Sprite> sprite = source ? source() : nullptr;
    if (Engine::UI::Image* image = icon.Get()) {
        if (sprite) image->SetSprite(sprite);
        image->GetGameObject().SetActive(sprite != nullptr);
    }
    if (Engine::GameObject* p = placeholder.Get()) p->SetActive(sprite == nullptr);
}

// Only the label is required: SetReward copes with an unset icon or placeholder.
void BattlePassExperienceRewardContentUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!valueText) report.Problem("valueText", "not set");
}

} // namespace Orvane::Rewards
