#pragma once
// The hidden debug menu's rules, apart from how it is drawn (DebugMenuController draws it with ImGui).
//
// While the menu is open the game's time scale is 0; closing it puts back the scale it had when it
// opened (a game paused before stays paused). Its parts:
//   - DebugValuePicker: a whole number with minus and plus; minus never goes below 0 nor below the
//     minimum, plus never above the maximum; a change raises ValueChanged, SetValue does not.
//   - DebugLevelPickerController: shows the next level (completed levels + 1) when the menu opens and its
//     localized title; when the menu closes on another number, completed levels become that number - 1,
//     the progress is saved and the lobby reloads (the one way completed levels can go down).
//   - DebugTimeOffsetController: days, hours and minutes added to the game clock, each stored the moment
//     it changes (never below 0, so the clock only moves forward).
//   - DebugContentUnlocker: completes every level of every content pack (bought or not; buying stays
//     the player's), saves, and refreshes the lobby's content page so it shows the packs as they are.
//   - DebugAdsSwitching: rewarded videos pay at once while the ads' debug mode is on; for this run only.
//   - DebugCurrencyIncreaseButton: adds a fixed amount of one currency; coins scale with the completed
//     levels like every coin reward.
#include "game/core/Event.h"
#include "game/progress/Currencies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Debug {

class DebugValuePicker {
public:
    /// Sets the value and its label; raises nothing.
    void SetValue(int32_t v);
    void SetMinValue(int32_t v) { minValue = v; }
    void SetMaxValue(int32_t v) { maxValue = v; }
    /// The minus button.
    void Subtract();
    /// The plus button.
    void Add();
    int32_t Value() const { return value; }
    /// The label: the value in decimal.
    const std::string& ValueText() const { return valueText; }

    Event<> ValueChanged;

private:
    void UpdateValueText() { valueText = std::to_string(value); }

    int32_t value = 0;
    std::optional<int32_t> minValue, maxValue;
    std::string valueText = "0";
};

class DebugLevelPickerController {
public:
    DebugLevelPickerController();
    ~DebugLevelPickerController();
    /// The menu opened: shows the next level.
    void OnEnable();
    /// The menu closed: applies a changed pick (saves, reloads the lobby).
    void OnDisable();
    DebugValuePicker& Picker() { return levelPicker; }
    const std::string& LevelTitleText() const { return levelTitleText; }

private:
    void ShowLevelName();

    DebugValuePicker levelPicker;
    std::string levelTitleText;
    int32_t currentLevelNumber = 1;
};

class DebugTimeOffsetController {
public:
    DebugTimeOffsetController();
    ~DebugTimeOffsetController();
    DebugValuePicker& Days() { return daysPicker; }
    DebugValuePicker& Hours() { return hoursPicker; }
    DebugValuePicker& Minutes() { return minutesPicker; }

private:
    DebugValuePicker daysPicker, hoursPicker, minutesPicker;
};

class DebugContentUnlocker {
public:
    /// Completes every pack, saves, refreshes the content page.
    void Click() const;
};

class DebugAdsSwitching {
public:
    DebugAdsSwitching() { UpdateText(); }
    /// Flips the ads' debug mode.
    void Click();
    /// "Enable Ads" while videos pay at once, "Disable Ads" otherwise.
    const std::string& Text() const { return text; }
    void UpdateText();

private:
    std::string text;
};

class DebugCurrencyIncreaseButton {
public:
    DebugCurrencyIncreaseButton(ECurrencyType currency, int32_t amount)
        : currencyType(currency), amount(amount) {}
    /// The amount a click adds now (coins scaled by the progress).
    int32_t Amount() const;
    /// The amount in the short number form.
    std::string ValueText() const;
    /// Adds the amount.
    void Click() const;
    ECurrencyType Currency() const { return currencyType; }

private:
    ECurrencyType currencyType;
    int32_t amount;
};

/// One currency button as designers set it.
struct DebugCurrencyButtonConfig {
    ECurrencyType currencyType = ECurrencyType::Soft;
    int32_t amount = 0;
    static void Describe(Engine::Fields<DebugCurrencyButtonConfig>& f) {
        f.Field("currencyType", &DebugCurrencyButtonConfig::currencyType)
            .Field("amount", &DebugCurrencyButtonConfig::amount);
    }
};

class DebugMenu {
public:
    explicit DebugMenu(const std::vector<DebugCurrencyButtonConfig>& currencyButtons = {});
    ~DebugMenu();
    DebugMenu(const DebugMenu&) = delete;
    DebugMenu& operator=(const DebugMenu&) = delete;

    /// Opens the panel: freezes game time, refreshes the pickers and labels. Nothing when open.
    void Show();
    /// Closes the panel: applies the level pick and gives time back its previous scale.
    void Hide();
    bool IsActive() const { return active; }

    DebugLevelPickerController& LevelPicker() { return levelPicker; }
    DebugTimeOffsetController& TimeOffset() { return timeOffset; }
    DebugContentUnlocker& ContentUnlocker() { return contentUnlocker; }
    DebugAdsSwitching& Ads() { return ads; }
    std::vector<DebugCurrencyIncreaseButton>& CurrencyButtons() { return currencyButtons; }

private:
    DebugLevelPickerController levelPicker;
    DebugTimeOffsetController timeOffset;
    DebugContentUnlocker contentUnlocker;
    DebugAdsSwitching ads;
    std::vector<DebugCurrencyIncreaseButton> currencyButtons;
    float timeScaleBefore = 1.0f;
    bool active = false;
};

} // namespace Orvane::Debug
