/*
 * Fills the player panel from RanksManager and, after a picture level, replays the change from the
 * old figures to the new. Initialize picks the points to show and, on a restore, has
 * PanelAnimationPlan::Make settle the steps before the routine starts; AnimateInfo then follows
 * that plan through ShowPoints, ShowRank and ShowPlace. Completion, disabling and destruction all
 * end in FinishAnimation, which relies on `animating`, the plan in `running` and the three tween
 * handles to stop the run wherever it stands.
 */
#include "game/ranks/ui/PlayerInfoPanelUI.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/ranks/RanksManager.h"
#include "game/ranks/RanksParameters.h"
#include "game/ranks/ui/PlayerProfilePopup.h"
#include "game/ui/ScreenBase.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(Orvane::Ranks::PlayerInfoPanelUI);

namespace Orvane::Ranks {

namespace {
// Lives at namespace scope because the label getters return it by reference; a local string would
// be gone by then.
const std::string kNoText;

const std::string& TextOf(const Engine::Ref<Engine::UI::Label>& label) {
    return label ? label->GetText() : kNoText;
}
void ShowObject(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}
/// Waits for a tween's end; a tween killed on the way (its target gone) ends the wait too.
Engine::Wait::Awaiter WaitFor(const Engine::TweenHandle& tween) {
    // The handle is captured by value, so the wait follows the tween it was given even after the
    // member handle is assigned another.
    return Engine::Wait::Until([tween] { return !tween.IsActive(); });
}
} // namespace

// Works out the run from two points totals. With rank bounds 100 and 300, going from 80 to 130
// points moves from number 1 to 2, so promotion is set and promotionBound is 100; going from 110
// to 130 stays in number 2 and counts straight through. An empty ladder gives a null oldRank and
// so no promotion.
PanelAnimationPlan PanelAnimationPlan::Make(const RanksManager& ranks, int32_t stored, int32_t current) {
    PanelAnimationPlan plan;
    plan.from = stored;
    plan.to = current;
    plan.countPoints = stored != current;
    if (plan.countPoints) {
        int32_t oldNumber = 0, newNumber = 0;
        bool oldMax = false, newMax = false;
        const RankConfig* oldRank = ranks.GetRank(stored, oldNumber, oldMax);
        ranks.GetRank(current, newNumber, newMax);
        plan.promotion = oldRank && oldNumber != newNumber;
        if (plan.promotion) plan.promotionBound = oldRank->MaxPoints();
    }
    // The place can stand still while points grow. With maxPlace 5000 and maxPoints 1000, 80
    // points give 4600 and 130 give 4350, but totals from 1000 up give 1, and CountsPlace is then
    // false.
    plan.placeFrom = ranks.GetPlayerPlace(stored);
    plan.placeTo = ranks.GetPlayerPlace(current);
    return plan;
}

void PlayerInfoPanelUI::Awake() {
    if (UI::ButtonUI* b = editButton.Get())
        b->Clicked.Subscribe(this, &PlayerInfoPanelUI::OnEditButtonClicked);
    // The player types the name: it is shown as typed, tags included.
    if (Engine::UI::Label* name = playerName.Get()) name->SetRichText(false);
    UpdatePlayerName();
    UpdatePlayerAvatar();
}

void PlayerInfoPanelUI::OnEnable() {
    EventBus::PlayerNameChanged.Subscribe(this, &PlayerInfoPanelUI::UpdatePlayerName);
    EventBus::PlayerAvatarChanged.Subscribe(this, &PlayerInfoPanelUI::UpdatePlayerAvatar);
}

void PlayerInfoPanelUI::OnDisable() {
    EventBus::PlayerNameChanged.Unsubscribe(this, &PlayerInfoPanelUI::UpdatePlayerName);
    EventBus::PlayerAvatarChanged.Unsubscribe(this, &PlayerInfoPanelUI::UpdatePlayerAvatar);
    // The routine stops with the panel; the lobby must not stay without input.
    if (animating) FinishAnimation();
}

void PlayerInfoPanelUI::OnDestroy() {
    EventBus::PlayerNameChanged.Unsubscribe(this, &PlayerInfoPanelUI::UpdatePlayerName);
    EventBus::PlayerAvatarChanged.Unsubscribe(this, &PlayerInfoPanelUI::UpdatePlayerAvatar);
    if (animating) FinishAnimation();
}

void PlayerInfoPanelUI::OnEditButtonClicked() {
    if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<UI::PlayerProfilePopup>();
}

void PlayerInfoPanelUI::UpdatePlayerName() {
    if (Engine::UI::Label* name = playerName.Get()) {
        name->SetRichText(false);
        name->SetText(Global::RanksManager().PlayerName());
    }
}

void PlayerInfoPanelUI::UpdatePlayerAvatar() {
    RanksManager& ranks = Global::RanksManager();
    if (Engine::UI::Image* image = playerAvatar.Get())
        image->SetSprite(ranks.GetAvatarSprite(ranks.PlayerAvatar()));
}

// A later call is ignored even with a different isRestore. On a restore the stored points are
// drawn first and also become plan.from, so the count begins at the number already on screen.
void PlayerInfoPanelUI::Initialize(bool isRestore) {
    if (isInitialized) return;
    isInitialized = true;
    RanksManager& ranks = Global::RanksManager();
    const int32_t points = isRestore ? ranks.StoredPoints() : ranks.PlayerPoints();
    ShowPoints(static_cast<float>(points));
    ShowPlace(ranks.GetPlayerPlace(points));
    ShowRank(points);
    if (!isRestore) return;
    running = PanelAnimationPlan::Make(ranks, points, ranks.PlayerPoints());
    // Set before the routine starts, because FinishAnimation returns at once while `animating` is
    // false and the input would then stay off.
    animating = true;
    SetScreenInput(false);
    animation = StartRoutine(AnimateInfo(running));
}

// Takes a float because the count tween passes fractions: at 104.7 the labels format 104 while the
// bar uses 104.7. Title, icon and bound are left alone, so the old rank stays up during a count
// until ShowRank is called.
void PlayerInfoPanelUI::ShowPoints(float points) {
    const std::string text = IntegerFormatter::FormatToShort(static_cast<int32_t>(std::trunc(points)));
    for (const Engine::Ref<Engine::UI::Label>& label : pointsTexts)
        if (Engine::UI::Label* l = label.Get()) l->SetText(text);
    if (Engine::UI::Slider* bar = rankProgress.Get())
        bar->SetNormalizedValue(Global::RanksManager().GetRankProgress(points));
}

void PlayerInfoPanelUI::ShowPlace(int32_t place) {
    if (Engine::UI::Label* l = placeText.Get()) l->SetText(std::to_string(place));
}

void PlayerInfoPanelUI::ShowRank(int32_t points) {
    int32_t number = 0;
    bool isMax = true;
    const RankConfig* rank = Global::RanksManager().GetRank(points, number, isMax);
    if (!rank) return; // an empty ladder is reported when the parameters load
    if (Engine::UI::Image* icon = rankIcon.Get()) icon->SetSprite(rank->Icon());
    if (Engine::UI::Label* title = rankTitle.Get())
        title->SetText(Engine::Localization::Format(Engine::Localization::Get(rankTitleFormat), number,
                                                    Engine::Localization::Get(rank->Title())));
    if (Engine::UI::Label* bound = maxPointsText.Get())
        bound->SetText(IntegerFormatter::FormatToShort(rank->MaxPoints()));
    ShowObject(pointsNormalState, !isMax);
    ShowObject(pointsMaxState, isMax);
}

// The plan is taken by value, so the coroutine keeps its own copy across the waits. The group Refs
// are read again after a wait, since the object may have gone while the routine was suspended.
Engine::Routine PlayerInfoPanelUI::AnimateInfo(PanelAnimationPlan plan) {
    Engine::Ref<PlayerInfoPanelUI> self(this);
    // Kept in countTween, so a panel hidden midway stops the count with the rest.
    auto count = [this, self](float from, float to, float duration) {
        countTween = Engine::Tweens::Value(from, to, duration, [self](float v) {
                         if (PlayerInfoPanelUI* p = self.Get()) p->ShowPoints(v);
                     }).SetTarget(self.Get());
        return countTween;
    };
    if (plan.countPoints) {
        co_await Engine::Wait::Seconds(animationDelay);
        pointsAnimationSound.Play();
        if (!plan.promotion) {
            co_await WaitFor(
                count(static_cast<float>(plan.from), static_cast<float>(plan.to), pointsAnimationDuration));
        } else {
            // With bounds 100 and 300, going from 80 to 130 counts 80 to 100, changes the rank,
            // then counts 100 to 130. Each count has the full pointsAnimationDuration, so at the
            // default 0.75 they take 1.5 seconds together.
            co_await WaitFor(count(static_cast<float>(plan.from), static_cast<float>(plan.promotionBound),
                                   pointsAnimationDuration));
            Engine::Transform* group = rankGroup.Get();
            if (group) {
                rankTween = Engine::Tweens::Scale(group, rankPulseScale, pulseDuration);
                co_await WaitFor(rankTween);
            }
            co_await Engine::Wait::Seconds(promotionPause);
            promotionSound.Play();
            // The pop is not awaited: ShowRank writes the new rank just after it starts, and the
            // promotionHold wait gives it time to play.
            if ((group = rankGroup.Get()))
                rankTween = Extensions::ScaleAppear(*group, pulseDuration, {}, Engine::Ease::OutBack)
                                .SetUnscaled(false)
                                .SetTarget(group);
            ShowRank(plan.to);
            co_await Engine::Wait::Seconds(promotionHold);
            if ((group = rankGroup.Get())) {
                // With the defaults the pop (0.25) is over before the hold (0.4) ends. With a
                // shorter hold it is completed here, so that two tweens do not drive the same
                // scale.
                if (rankTween.IsActive()) rankTween.Complete();
                rankTween = Engine::Tweens::Scale(group, 1.0f, pulseDuration);
                co_await WaitFor(rankTween);
            }
            co_await WaitFor(count(static_cast<float>(plan.promotionBound), static_cast<float>(plan.to),
                                   pointsAnimationDuration));
        }
        ShowPoints(static_cast<float>(plan.to));
    }
    if (plan.CountsPlace()) {
        placeAnimationSound.Play();
        if (Engine::Transform* group = placeGroup.Get()) {
            placeTween = Engine::Tweens::Scale(group, placePulseScale, pulseDuration);
            co_await WaitFor(placeTween);
        }
        // The points count has ended by now, so countTween is reused and FinishAnimation can stop
        // either count through one handle. Fractions are cut off: 4599.8 shows as 4599.
        countTween = Engine::Tweens::Value(static_cast<float>(plan.placeFrom),
                                           static_cast<float>(plan.placeTo), placeAnimationDuration,
                                           [self](float v) {
                                               if (PlayerInfoPanelUI* p = self.Get())
                                                   p->ShowPlace(static_cast<int32_t>(std::trunc(v)));
                                           })
                         .SetTarget(this);
        co_await WaitFor(countTween);
        if (Engine::Transform* group = placeGroup.Get()) {
            placeTween = Engine::Tweens::Scale(group, 1.0f, pulseDuration);
            co_await WaitFor(placeTween);
        }
    }
    FinishAnimation();
}

// The flag is cleared first, so a second call, such as OnDestroy after OnDisable, returns at once.
// Tweens are killed before the scales and figures are set, otherwise a later tick could overwrite
// them. The end values come from `running`, not from a new read of RanksManager.
void PlayerInfoPanelUI::FinishAnimation() {
    if (!animating) return;
    animating = false;
    if (countTween.IsActive()) countTween.Kill();
    if (rankTween.IsActive()) rankTween.Kill();
    if (placeTween.IsActive()) placeTween.Kill();
    if (Engine::Transform* group = rankGroup.Get()) group->SetLocalScale(glm::vec3(1.0f));
    if (Engine::Transform* group = placeGroup.Get()) group->SetLocalScale(glm::vec3(1.0f));
    ShowPoints(static_cast<float>(running.to));
    ShowRank(running.to);
    ShowPlace(running.placeTo);
    SetScreenInput(true);
}

void PlayerInfoPanelUI::SetScreenInput(bool value) {
    // The screen the panel sits on: the lobby. A lobby on its way out stays without input.
    UI::ScreenBase* screen = GetGameObject().GetComponentInParent<UI::ScreenBase>();
    if (screen && !(value && screen->IsHiding())) screen->SetEnabled(value);
}

// ShowPoints writes the same text to all the labels, so the first stands for them; front() on an
// empty vector would be undefined.
const std::string& PlayerInfoPanelUI::PointsLabel() const {
    return pointsTexts.empty() ? kNoText : TextOf(pointsTexts.front());
}

const std::string& PlayerInfoPanelUI::PlaceLabel() const {
    return TextOf(placeText);
}

const std::string& PlayerInfoPanelUI::RankTitleLabel() const {
    return TextOf(rankTitle);
}

float PlayerInfoPanelUI::RankProgressValue() const {
    return rankProgress ? rankProgress->NormalizedValue() : 0.0f;
}

bool PlayerInfoPanelUI::IsMaxLookShown() const {
    const Engine::GameObject* max = pointsMaxState.Get();
    return max && max->ActiveSelf();
}

// These are reports only: the references are tested before use elsewhere, so a panel with one
// unset runs without that part.
void PlayerInfoPanelUI::Validate(Engine::UI::ValidationReport& report) const {
    if (!playerAvatar) report.Problem("playerAvatar", "not set");
    if (!playerName) report.Problem("playerName", "not set");
    if (!editButton) report.Problem("editButton", "not set; the profile cannot be opened");
    if (!rankTitle) report.Problem("rankTitle", "not set");
    if (!placeText) report.Problem("placeText", "not set");
    if (pointsTexts.empty()) report.Problem("pointsTexts", "empty; the points are not shown");
    if (!rankGroup) report.Problem("rankGroup", "not set");
    if (!placeGroup) report.Problem("placeGroup", "not set");
}

} // namespace Orvane::Ranks
