/*
 * Translates the level flow's requests into UIController calls, choosing the screen by type and
 * packing the arguments into that screen's Parameters. It keeps no pointer to a screen: UpScreen
 * searches the manager's children anew whenever a question concerns the screen that is up, so a
 * screen closed by other code leaves nothing stale here. Awake publishes the component through
 * Flow::IBattleScreens and OnDestroy withdraws it, so callers must expect no instance outside that
 * span.
 */
#include "game/gameplay/ui/BattleScreens.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/ui/GameplayScreen.h"
#include "game/gameplay/ui/LevelCompletedScreen.h"
#include "game/gameplay/ui/PerksScreen.h"
#include "game/ui/UIController.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::BattleScreens);

namespace Orvane::UI {

namespace {
/// The first T under the manager that is not hiding, or nullptr.
template <class T> T* UpScreen() {
    UIController* ui = UIController::Instance();
    if (!ui) return nullptr;
    std::vector<T*> all;
    ui->GetGameObject().GetComponentsInChildren(all, false);
    // A screen that is playing its hide still sits under the manager, so it is passed over: a
    // perks screen on its way out does not block the next one.
    for (T* s : all)
        if (!s->IsHiding() && !s->IsDestroying()) return s;
    return nullptr;
}
} // namespace

void BattleScreens::Awake() {
    // The same component publishing itself again is not worth a warning, only a different one is.
    if (Flow::IBattleScreens::Instance() && Flow::IBattleScreens::Instance() != this)
        Engine::Log::Warn("battle screens: a second set is published; the newest wins");
    Flow::IBattleScreens::SetInstance(this);
}

void BattleScreens::OnDestroy() {
    Flow::IBattleScreens::ClearInstance(this);
}

GameplayScreen* BattleScreens::ShowGameplayScreen(std::function<void()> startGameClicked, bool skipTutorial) {
    UIController* ui = UIController::Instance();
    if (!ui) return nullptr;
    auto p = std::make_shared<GameplayScreen::Parameters>();
    p->StartGameClicked = std::move(startGameClicked);
    p->SkipTutorial = skipTutorial;
    return ui->ShowScreen<GameplayScreen>(p);
}

void BattleScreens::HideGameplayScreen(std::function<void()> onHidden) {
    // onHidden is moved only in the branch with a manager, so the other branch still holds it and
    // can run it; a caller waiting for the hide then goes on.
    if (UIController* ui = UIController::Instance())
        ui->HideScreen<GameplayScreen>(std::move(onHidden));
    else if (onHidden)
        onHidden();
}

Gameplay::IHealthBar* BattleScreens::GetLevelProgressBar(ScreenBase* screen) {
    // A screen of another type gives nullptr; there is no fallback to the search, which serves
    // only a null `screen`.
    GameplayScreen* gameplay = screen ? dynamic_cast<GameplayScreen*>(screen) : UpScreen<GameplayScreen>();
    return gameplay ? gameplay->LevelProgress() : nullptr;
}

void BattleScreens::ShowPerksScreen(std::vector<const Perks::PerkConfig*> starterPerks,
                                    std::function<void()> finish) {
    UIController* ui = UIController::Instance();
    if (!ui) {
        if (finish) finish();
        return;
    }
    if (IsPerksScreenShown()) return;
    auto p = std::make_shared<PerksScreen::Parameters>();
    p->StarterPerks = std::move(starterPerks);
    p->Finish = std::move(finish);
    // p is shared, so Finish can still be reached after a failed show. It is moved into a local
    // before it runs, which leaves the parameters empty.
    if (!ui->ShowScreen<PerksScreen>(p) && p->Finish) {
        // No template: nothing can take the choice, so the game goes on.
        std::function<void()> f = std::move(p->Finish);
        f();
    }
}

bool BattleScreens::IsPerksScreenShown() const {
    return UpScreen<PerksScreen>() != nullptr;
}

void BattleScreens::HidePerksScreen() {
    if (UIController* ui = UIController::Instance()) ui->HideScreen<PerksScreen>();
}

void BattleScreens::ShowLevelCompletedScreen(const Flow::LevelResult& result) {
    if (UIController* ui = UIController::Instance())
        ui->ShowScreen<LevelCompletedScreen>(std::make_shared<LevelCompletedScreen::Parameters>(result));
}

Engine::Transform* BattleScreens::HudContainer() {
    UIController* ui = UIController::Instance();
    Engine::UI::RectTransform* hud = ui ? ui->HUDContainer() : nullptr;
    // Callers must check for nullptr, which stands for a missing manager as well as a missing
    // container.
    return hud ? &hud->GetTransform() : nullptr;
}

} // namespace Orvane::UI
