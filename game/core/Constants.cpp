/*
 * Scales the current screen size against the reference one, dividing as double so half the
 * reference width gives 0.5.
 */
#include "game/core/Constants.h"

#include "engine/input/Input.h"

namespace Orvane {

float Constants::ScreenWidthAspect() {
    return static_cast<float>(Engine::Input::ScreenWidth() / static_cast<double>(ScreenReferenceWidth));
}

float Constants::ScreenHeightAspect() {
    return static_cast<float>(Engine::Input::ScreenHeight() / static_cast<double>(ScreenReferenceHeight));
}

} // namespace Orvane
