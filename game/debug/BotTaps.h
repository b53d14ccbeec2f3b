#pragma once
// What the bot sees of the screens: which screen is on top and where a tap reaches a button.
#include <glm/vec2.hpp>

namespace Orvane::UI {
class ButtonUI;
class ScreenBase;
class UIController;
} // namespace Orvane::UI

namespace Orvane::Debug {

/// The centre of a button when a tap there reaches it: active, interactable, with a rectangle on
/// screen and nothing drawn over its centre. False otherwise.
bool TapPoint(const UI::ButtonUI& button, glm::vec2& point);
/// The top-most screen: the last active, non-hiding screen in the screens container, or nullptr.
UI::ScreenBase* TopScreen(const UI::UIController& ui);
/// Whether a loading screen is up. Screens are children of the screens container, so this looks
/// there only instead of through every object under the manager, as the bot asks every frame.
bool LoadingScreenUp(const UI::UIController& ui);

} // namespace Orvane::Debug
