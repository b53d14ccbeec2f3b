/*
 * Turns the debug menu's button presses into changes to the live game, made through the Global
 * services and TimeManager. A picker press clamps the number, rewrites the label and raises
 * ValueChanged; the controller that owns the picker listens under its own address and unsubscribes
 * in its destructor. Clock offsets take effect at once, while a level pick stays in its picker
 * until DebugMenu::Hide applies it. Show saves the time scale that Hide or the destructor gives
 * back, and the active flag keeps the two paired.
 */
#include "game/debug/DebugMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "game/ads/AdsManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

namespace Orvane::Debug {

void DebugValuePicker::SetValue(int32_t v) {
    value = v;
    UpdateValueText();
}

void DebugValuePicker::Subtract() {
    // With value 1 and minimum 1 this gives 0, the next line lifts it to 1, and the equality test
    // returns before listeners are told.
    int32_t next = value > 0 ? value - 1 : 0;
    if (minValue && next < *minValue) next = *minValue;
    if (next == value) return;
    value = next;
    UpdateValueText();
    ValueChanged.Raise();
}

void DebugValuePicker::Add() {
    // Staying put at INT32_MAX avoids signed overflow, and the equality test then ends the call
    // without an event.
    int32_t next = value < INT32_MAX ? value + 1 : value;
    if (maxValue && next > *maxValue) next = *maxValue;
    if (next == value) return;
    value = next;
    UpdateValueText();
    ValueChanged.Raise();
}

DebugLevelPickerController::DebugLevelPickerController() {
    // The minimum keeps Value() - 1 from going negative, both as a list index and as a completed
    // count. SetValue does not apply limits, so the starting 1 is set separately.
    levelPicker.SetMinValue(1);
    levelPicker.SetValue(1);
    levelPicker.ValueChanged.Subscribe(this, [this] { ShowLevelName(); });
}

DebugLevelPickerController::~DebugLevelPickerController() {
    levelPicker.ValueChanged.UnsubscribeAll(this);
}

void DebugLevelPickerController::OnEnable() {
    const int32_t completed = Global::PlayerProgress().CompletedLevels();
    // 12 completed levels show as 13. At INT32_MAX the sum would overflow, so the count itself is
    // shown.
    currentLevelNumber = completed < INT32_MAX ? completed + 1 : completed;
    levelPicker.SetValue(currentLevelNumber);
    ShowLevelName();
}

void DebugLevelPickerController::OnDisable() {
    const int32_t picked = levelPicker.Value();
    if (picked == currentLevelNumber) return;
    // Progress changes before the lobby reloads, so the reload starts from the new count: picking
    // 5 stores 4.
    Global::PlayerProgress().SetCompletedLevels(picked - 1);
    currentLevelNumber = picked;
    if (IGameController* game = IGameController::Instance())
        game->ReloadLobby();
    else
        Engine::Log::Warn("debug menu: no game controller to reload the lobby after picking level {}",
                          picked);
}

void DebugLevelPickerController::ShowLevelName() {
    const auto& levels = Global::LevelsParameters().Levels();
    if (levels.empty()) {
        levelTitleText = "(no levels)";
        return;
    }
    // Level numbers may run past the list and wrap round: with 10 levels, number 23 gives 22 % 10
    // = 2, the third entry.
    const auto& level = levels[static_cast<size_t>(levelPicker.Value() - 1) % levels.size()];
    levelTitleText = level ? Engine::Localization::Get(level->title) : std::string("(missing level)");
}

DebugTimeOffsetController::DebugTimeOffsetController() {
    // The stored offsets are loaded before the callbacks are attached. These pickers get no limits
    // of their own, so the floor is Subtract's 0.
    daysPicker.SetValue(TimeManager::DaysOffset());
    hoursPicker.SetValue(TimeManager::HoursOffset());
    minutesPicker.SetValue(TimeManager::MinutesOffset());
    daysPicker.ValueChanged.Subscribe(this, [this] { TimeManager::SetDaysOffset(daysPicker.Value()); });
    hoursPicker.ValueChanged.Subscribe(this, [this] { TimeManager::SetHoursOffset(hoursPicker.Value()); });
    minutesPicker.ValueChanged.Subscribe(this,
                                         [this] { TimeManager::SetMinutesOffset(minutesPicker.Value()); });
}

DebugTimeOffsetController::~DebugTimeOffsetController() {
    daysPicker.ValueChanged.UnsubscribeAll(this);
    hoursPicker.ValueChanged.UnsubscribeAll(this);
    minutesPicker.ValueChanged.UnsubscribeAll(this);
}

void DebugContentUnlocker::Click() const {
    Global::ContentManager().UnlockAllContent();
    // Each pack was saved as it changed. The page fills its entries when it is made, so it is told.
    if (UI::UIController* ui = Global::UIController())
        if (UI::LobbyScreen* lobby = ui->GetScreen<UI::LobbyScreen>())
            if (UI::Lobby::Pages::LobbyContentPage* page = lobby->GetContentPage()) page->Refresh();
}

void DebugAdsSwitching::Click() {
    Servives::Ads::AdsManager& ads = Global::AdsManager();
    ads.SetEnabledDebugMode(!ads.IsDebugModeEnabled());
    UpdateText();
}

void DebugAdsSwitching::UpdateText() {
    // The label names what the next click will do, not the present state.
    text = Global::AdsManager().IsDebugModeEnabled() ? "Enable Ads" : "Disable Ads";
}

int32_t DebugCurrencyIncreaseButton::Amount() const {
    // Worked out afresh on each call, so the label and the click follow progress made since the
    // menu was built.
    return currencyType == ECurrencyType::Soft ? CoinsHelper::ConvertCoins(amount) : amount;
}

std::string DebugCurrencyIncreaseButton::ValueText() const {
    return IntegerFormatter::FormatToShort(Amount());
}

void DebugCurrencyIncreaseButton::Click() const {
    CurrencyTypeExtensions::Add(currencyType, Amount());
}

DebugMenu::DebugMenu(const std::vector<DebugCurrencyButtonConfig>& buttons) {
    for (const DebugCurrencyButtonConfig& b : buttons)
        currencyButtons.emplace_back(b.currencyType, b.amount);
}

DebugMenu::~DebugMenu() {
    // Gives back the time scale alone: a level pick still pending in an open menu is not applied.
    if (active) Engine::Time::SetTimeScale(timeScaleBefore);
}

void DebugMenu::Show() {
    if (active) return;
    active = true;
    // Must be read before the scale is set to 0. A second Show would save that 0, which the early
    // return above prevents.
    timeScaleBefore = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    levelPicker.OnEnable();
    ads.UpdateText();
}

void DebugMenu::Hide() {
    if (!active) return;
    active = false;
    // Time runs again before OnDisable, which may reload the lobby, so the reload does not begin
    // with the scale at 0.
    Engine::Time::SetTimeScale(timeScaleBefore);
    levelPicker.OnDisable();
}

} // namespace Orvane::Debug
