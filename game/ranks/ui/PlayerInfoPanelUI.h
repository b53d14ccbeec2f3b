#pragma once
// The player panel at the top of the content page: avatar, name, rank (icon, numbered title, the rank's
// bound, progress bar), points and place, and the edit button that opens the profile popup.
//
//   created            the edit button shows PlayerProfilePopup; the name (RanksManager::PlayerName,
//                      made on its first read) and the avatar are shown; the name label never reads
//                      rich text, so a typed "<b>" shows as typed
//   enabled            follows PlayerNameChanged and PlayerAvatarChanged until disabled
//   Initialize(r)      once per panel: shows the points p (StoredPoints when r, the points before the
//                      last picture level, else PlayerPoints), GetPlayerPlace(p) and the rank of p;
//                      when r, AnimateInfo runs
//   AnimateInfo        the screen the panel sits on (the lobby) takes no pointer input until the end.
//                      With points earned, after animationDelay: the points count up (and the bar
//                      with them) in pointsAnimationDuration; on a promotion the count stops at the
//                      old rank's bound, the rank block pulses, pops in with the new rank (its sound)
//                      and settles, then the count goes on to the new total. A promotion over several
//                      ranks goes straight to the last one. Then, when the place changed, the place
//                      block pulses and the place counts down in placeAnimationDuration.
// Disabled or destroyed while animating, the panel shows the final figures and gives the input back,
// so the lobby is never left deaf. Times are scaled game time; every duration and scale is a field of
// the template. What the animation does is decided by PanelAnimationPlan, a plain value.
// Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Validation.h"
#include "engine/ui/Widgets.h"
#include "game/audio/SoundConfig.h"
#include "game/ui/ButtonUI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Ranks {

class RanksManager;
struct RankConfig;

/// The steps of the panel's return animation from the points before (stored) to the points now.
struct PanelAnimationPlan {
    int32_t from = 0;
    int32_t to = 0;
    /// Points changed: they count (after the delay).
    bool countPoints = false;
    /// The rank changed: the count stops at `promotionBound` (the old rank's bound) for the promotion.
    bool promotion = false;
    int32_t promotionBound = 0;
    int32_t placeFrom = 0;
    int32_t placeTo = 0;

    bool CountsPlace() const { return placeFrom != placeTo; }
    /// The plan for a panel showing `stored` points while the player has `current`.
    static PanelAnimationPlan Make(const RanksManager& ranks, int32_t stored, int32_t current);
};

class PlayerInfoPanelUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(PlayerInfoPanelUI)
public:
    static void Describe(Engine::Fields<PlayerInfoPanelUI>& f) {
        f.Field("playerAvatar", &PlayerInfoPanelUI::playerAvatar)
            .Field("playerName", &PlayerInfoPanelUI::playerName)
            .Field("editButton", &PlayerInfoPanelUI::editButton)
            .Field("rankIcon", &PlayerInfoPanelUI::rankIcon)
            .Field("rankTitle", &PlayerInfoPanelUI::rankTitle)
            .Field("rankTitleFormat", &PlayerInfoPanelUI::rankTitleFormat)
            .Field("placeText", &PlayerInfoPanelUI::placeText)
            .Field("rankProgress", &PlayerInfoPanelUI::rankProgress)
            .Field("pointsTexts", &PlayerInfoPanelUI::pointsTexts)
            .Field("maxPointsText", &PlayerInfoPanelUI::maxPointsText)
            .Field("pointsNormalState", &PlayerInfoPanelUI::pointsNormalState)
            .Field("pointsMaxState", &PlayerInfoPanelUI::pointsMaxState)
            .Field("placeGroup", &PlayerInfoPanelUI::placeGroup)
            .Field("rankGroup", &PlayerInfoPanelUI::rankGroup)
            .Field("pointsAnimationSound", &PlayerInfoPanelUI::pointsAnimationSound)
            .Field("promotionSound", &PlayerInfoPanelUI::promotionSound)
            .Field("placeAnimationSound", &PlayerInfoPanelUI::placeAnimationSound)
            .Field("animationDelay", &PlayerInfoPanelUI::animationDelay)
            .Field("pointsAnimationDuration", &PlayerInfoPanelUI::pointsAnimationDuration)
            .Field("placeAnimationDuration", &PlayerInfoPanelUI::placeAnimationDuration)
            .Field("pulseDuration", &PlayerInfoPanelUI::pulseDuration)
            .Field("rankPulseScale", &PlayerInfoPanelUI::rankPulseScale)
            .Field("placePulseScale", &PlayerInfoPanelUI::placePulseScale)
            .Field("promotionPause", &PlayerInfoPanelUI::promotionPause)
            .Field("promotionHold", &PlayerInfoPanelUI::promotionHold);
    }

    /// Shows the points (the stored ones when `isRestore`, then animated); only the first call counts.
    void Initialize(bool isRestore);
    bool IsInitialized() const { return isInitialized; }
    /// True while the return animation runs (the lobby takes no input meanwhile).
    bool IsAnimating() const { return animating; }
    void UpdatePlayerName();
    void UpdatePlayerAvatar();

    UI::ButtonUI* EditButton() const { return editButton.Get(); }
    Engine::UI::Label* PlayerNameLabel() const { return playerName.Get(); }
    /// The points written on the panel now ("" without a points label).
    const std::string& PointsLabel() const;
    const std::string& PlaceLabel() const;
    const std::string& RankTitleLabel() const;
    float RankProgressValue() const;
    bool IsMaxLookShown() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnEditButtonClicked();
    void ShowPoints(float points);
    void ShowPlace(int32_t place);
    void ShowRank(int32_t points);
    Engine::Routine AnimateInfo(PanelAnimationPlan plan);
    /// Ends the animation: the final figures shown, the scales back at rest, the lobby's input back on.
    void FinishAnimation();
    void SetScreenInput(bool value);

    Engine::Ref<Engine::UI::Image> playerAvatar;
    Engine::Ref<Engine::UI::Label> playerName;
    Engine::Ref<UI::ButtonUI> editButton;
    Engine::Ref<Engine::UI::Image> rankIcon;
    Engine::Ref<Engine::UI::Label> rankTitle;
    /// Localization key of the title: {0} the rank's number, {1} its localized title.
    std::string rankTitleFormat = "rank_title_format";
    Engine::Ref<Engine::UI::Label> placeText;
    Engine::Ref<Engine::UI::Slider> rankProgress;
    std::vector<Engine::Ref<Engine::UI::Label>> pointsTexts;
    Engine::Ref<Engine::UI::Label> maxPointsText;
    Engine::Ref<Engine::GameObject> pointsNormalState;
    Engine::Ref<Engine::GameObject> pointsMaxState;
    Engine::Ref<Engine::Transform> placeGroup;
    Engine::Ref<Engine::Transform> rankGroup;
    Audio::SoundID pointsAnimationSound;
    Audio::SoundID promotionSound;
    Audio::SoundID placeAnimationSound;
    float animationDelay = 0.6f;
    float pointsAnimationDuration = 0.75f;
    float placeAnimationDuration = 0.75f;
    float pulseDuration = 0.25f;
    float rankPulseScale = 1.15f;
    float placePulseScale = 1.35f;
    float promotionPause = 0.15f;
    float promotionHold = 0.4f;

    bool isInitialized = false;
    bool animating = false;
    PanelAnimationPlan running;
    Engine::RoutineHandle animation;
    Engine::TweenHandle countTween;
    Engine::TweenHandle rankTween;
    Engine::TweenHandle placeTween;
};

} // namespace Orvane::Ranks
