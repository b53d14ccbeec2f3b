#include "game/debug/TalentsChore.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/debug/SpendingRules.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/ui/TalentNodeUI.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyTalentsPage.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Debug {

namespace {
/// Steps (taps, drags) one purchase may take before the chore gives up for this visit.
constexpr int StepsPerPurchase = 12;

size_t Purchased() {
    return Global::PlayerProgress().TalentsData().PurchasedTalents().size();
}
} // namespace

void TalentsChore::Begin(UI::LobbyScreen&) {
    stepsWithoutPurchase = 0;
    purchasedBefore = Purchased();
}

bool TalentsChore::Handles(const UI::ScreenBase& screen) const {
    return dynamic_cast<const UI::TalentPurchasePopup*>(&screen) != nullptr;
}

ChoreStep TalentsChore::AnswerPopup(glm::vec2& point) {
    UI::UIController* ui = Global::UIController();
    UI::TalentPurchasePopup* popup = ui ? ui->GetScreen<UI::TalentPurchasePopup>() : nullptr;
    if (!popup || popup->IsHiding()) return ChoreStep::Wait;
    if (!popup->IsShown()) return ChoreStep::Wait;
    if (UI::ButtonUI* buy = popup->PurchaseButton(); buy && TapPoint(*buy, point)) return ChoreStep::Tap;
    for (const auto& close : popup->CloseButtons())
        if (close && TapPoint(*close, point)) return ChoreStep::Tap;
    return ChoreStep::Wait;
}

ChoreStep TalentsChore::Next(AutoplayBot&, UI::LobbyScreen& lobby, glm::vec2& point) {
    if (UI::UIController* ui = Global::UIController(); ui && !ui->IsLobbyScreenActive()) return AnswerPopup(point);
    if (Purchased() != purchasedBefore) {
        purchasedBefore = Purchased();
        stepsWithoutPurchase = 0;
    }
    const std::optional<Talents::TalentID> target = SpendingRules::TalentToBuy();
    UI::Lobby::LobbyTab* tab = lobby.TalentsTab();
    UI::Lobby::Pages::LobbyTalentsPage* page = lobby.GetUpgradesPage();
    if (!target || !tab || tab->IsLocked() || !page) return ChoreStep::Done;
    if (++stepsWithoutPurchase > StepsPerPurchase) {
        Engine::Log::Warn("autoplay: lobby chore \"talents\" could not buy ({}, {}, {}); it stops for this visit",
                          target->NodeIndex, target->BranchIndex, target->BranchNodeIndex);
        return ChoreStep::Done;
    }
    if (!tab->IsSelected()) {
        UI::ButtonUI* button = tab->Button();
        return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    const Talents::TalentNodeUI* node = nullptr;
    for (const auto& ref : page->SpawnedNodes())
        if (ref && ref->ID().IsSame(*target)) node = ref.Get();
    if (!node) return page->IsInitialized() && !page->SpawnedNodes().empty() ? ChoreStep::Done : ChoreStep::Wait;
    if (page->Lines().empty()) return ChoreStep::Wait; // the tree is still being laid out
    if (UI::ButtonUI* button = node->Button(); button && TapPoint(*button, point)) return ChoreStep::Tap;
    // Not in view: drag the list so the talent comes towards the middle, as a thumb would.
    Engine::UI::ScrollRect* view = page->ScrollView();
    if (!view) return ChoreStep::Done;
    if (std::abs(view->Velocity().y) > 5.0f) return ChoreStep::Wait;
    const Engine::UI::Rect area = view->ViewRect().ScreenRect();
    const glm::vec2 centre = area.Center();
    const glm::vec2 at = Engine::UI::RectTransform::Of(const_cast<Engine::GameObject&>(node->GetGameObject()))
                             .ScreenRect()
                             .Center();
    const float reach = area.Height * 0.4f;
    const float move = std::clamp(centre.y - at.y, -reach, reach);
    point = {centre.x + area.Width * 0.3f, centre.y - move * 0.5f};
    dragEnd = {point.x, point.y + move};
    return ChoreStep::Drag;
}

} // namespace Orvane::Debug
