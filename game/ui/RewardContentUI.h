#pragma once
// The small views that show one reward (a reward card: coins, gems, crowns, battle-pass experience).
//
// RewardContentUI::SetReward fills a view. The view for a reward is the template that
// GeneralParameters.rewardScreenRewardContents (assets/Parameters/RewardContentsConfig.json) names for the
// reward's type and currency; Spawn makes it under a parent and fills it, or logs the reward that has no
// view and makes nothing. Currency and crown views show ConvertedAmount in the short form;
// the experience view shows Amount with the icon of the current battle-pass season (the battle pass
// hands it over with SetSeasonIconSource when it starts); without one, the template's placeholder
// stays.
// Templates: "UI/Templates/Rewards/*". Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Validation.h"
#include "game/progress/Reward.h"

#include <functional>

namespace Orvane::Rewards {

class RewardContentUI : public Engine::Component, public Engine::UI::IValidatable {
public:
    /// Shows the reward.
    virtual void SetReward(const Reward& reward) = 0;
    /// The reward shown.
    const Reward& Shown() const { return shown; }

    /// The view of `reward` made under `parent` and filled, or nullptr (no view for its kind; logged).
    static RewardContentUI* Spawn(const Reward& reward, Engine::Transform* parent);

protected:
    Reward shown;
};

class CurrencyRewardContentUI : public RewardContentUI {
    ENGINE_COMPONENT(CurrencyRewardContentUI)
public:
    static void Describe(Engine::Fields<CurrencyRewardContentUI>& f) {
        f.Field("valueText", &CurrencyRewardContentUI::valueText);
    }
    void SetReward(const Reward& reward) override;
    Engine::UI::Label* ValueText() const { return valueText.Get(); }
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Label> valueText;
};

class CrownRewardContentUI : public RewardContentUI {
    ENGINE_COMPONENT(CrownRewardContentUI)
public:
    static void Describe(Engine::Fields<CrownRewardContentUI>& f) {
        f.Field("valueText", &CrownRewardContentUI::valueText);
    }
    void SetReward(const Reward& reward) override;
    Engine::UI::Label* ValueText() const { return valueText.Get(); }
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Label> valueText;
};

class BattlePassExperienceRewardContentUI : public RewardContentUI {
    ENGINE_COMPONENT(BattlePassExperienceRewardContentUI)
public:
    static void Describe(Engine::Fields<BattlePassExperienceRewardContentUI>& f) {
        f.Field("valueText", &BattlePassExperienceRewardContentUI::valueText)
            .Field("icon", &BattlePassExperienceRewardContentUI::icon)
            .Field("placeholder", &BattlePassExperienceRewardContentUI::placeholder);
    }
    /// Where the season's experience icon comes from (cleared with the game's statics).
    static void SetSeasonIconSource(std::function<Engine::Asset<Engine::UI::Sprite>()> source);

    void SetReward(const Reward& reward) override;
    Engine::UI::Label* ValueText() const { return valueText.Get(); }
    Engine::UI::Image* Icon() const { return icon.Get(); }
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Label> valueText;
    /// Shows the season's icon; hidden while there is none.
    Engine::Ref<Engine::UI::Image> icon;
    /// Shown instead of the icon while there is none (optional).
    Engine::Ref<Engine::GameObject> placeholder;
};

} // namespace Orvane::Rewards
