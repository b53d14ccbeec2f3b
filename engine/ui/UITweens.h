#pragma once
// Tweens of UI values, on top of Engine::Tweens: each targets its component
// (the tween is killed without completion when the component dies) and
// starts from the value found when it starts, like every tween. Unscaled
// time is the caller's choice (SetUnscaled on the returned handle).
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace Engine::UI {

class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class Slider;
class ScrollRect;

class UITweens {
public:
    /// anchoredPosition to `to` (UI units).
    static TweenHandle AnchorPos(RectTransform* rect, glm::vec2 to, float duration);
    static TweenHandle SizeDelta(RectTransform* rect, glm::vec2 to, float duration);
    /// A canvas group's alpha.
    static TweenHandle Fade(CanvasGroup* group, float to, float duration);
    /// A graphic's colour alpha.
    static TweenHandle Fade(Graphic* graphic, float to, float duration);
    static TweenHandle ColorTo(Graphic* graphic, Color to, float duration);
    static TweenHandle FillAmount(Image* image, float to, float duration);
    /// A slider's value (reported through onValueChanged as it goes).
    static TweenHandle SliderValue(Slider* slider, float to, float duration);
    static TweenHandle NormalizedPosition(ScrollRect* scroll, glm::vec2 to, float duration);
    static TweenHandle VerticalNormalizedPosition(ScrollRect* scroll, float to, float duration);
};

} // namespace Engine::UI
