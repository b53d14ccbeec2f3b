/*
 * Builds tweens of UI values by handing a getter and a setter for one component type to a shared
 * helper. The helper wraps both around a Ref, starts the tween through Tweens::To and binds it to
 * the component. The setters go through the components' own methods, so whatever those do on a
 * change also happens during the tween.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

namespace Engine::UI {
namespace {

// get and set receive the live component by reference, so they need no null check of their own.
template <class T, class V, class Get, class Set>
TweenHandle Make(T* target, V to, float duration, Get get, Set set) {
    // The lambdas hold a Ref, not the raw pointer: once the component is gone the getter gives a
    // default V and the setter does nothing.
    Ref<T> ref(target);
    auto getter = [ref, get]() -> V {
        if (T* t = ref.Get()) return get(*t);
        return V{};
    };
    auto setter = [ref, set](V v) {
        if (T* t = ref.Get()) set(*t, v);
    };
    return Tweens::To(std::function<V()>(getter), std::function<void(V)>(setter), to, duration)
        .SetTarget(target);
}

} // namespace

TweenHandle UITweens::AnchorPos(RectTransform* r, glm::vec2 to, float d) {
    return Make(
        r, to, d, [](RectTransform& t) { return t.AnchoredPosition(); },
        [](RectTransform& t, glm::vec2 v) { t.SetAnchoredPosition(v); });
}

TweenHandle UITweens::SizeDelta(RectTransform* r, glm::vec2 to, float d) {
    return Make(
        r, to, d, [](RectTransform& t) { return t.SizeDelta(); },
        [](RectTransform& t, glm::vec2 v) { t.SetSizeDelta(v); });
}

TweenHandle UITweens::Fade(CanvasGroup* g, float to, float d) {
    return Make(
        g, to, d, [](CanvasGroup& t) { return t.Alpha(); }, [](CanvasGroup& t, float v) { t.SetAlpha(v); });
}

// An ease that overshoots can carry alpha past its ends; a step at 1.1 is stored as 1.
TweenHandle UITweens::Fade(Graphic* g, float to, float d) {
    return Make(
        g, to, d, [](Graphic& t) { return t.Alpha(); },
        [](Graphic& t, float v) { t.SetAlpha(std::clamp(v, 0.0f, 1.0f)); });
}

// Color includes alpha, so this and a Fade on the same graphic would overwrite each other.
TweenHandle UITweens::ColorTo(Graphic* g, Color to, float d) {
    return Make(
        g, to, d, [](Graphic& t) { return t.GetColor(); }, [](Graphic& t, Color v) { t.SetColor(v); });
}

TweenHandle UITweens::FillAmount(Image* i, float to, float d) {
    return Make(
        i, to, d, [](Image& t) { return t.FillAmount(); }, [](Image& t, float v) { t.SetFillAmount(v); });
}

// With wholeNumbers the slider rounds each step, 0.4 to 0 and 0.6 to 1, so it moves in jumps.
TweenHandle UITweens::SliderValue(Slider* s, float to, float d) {
    return Make(
        s, to, d, [](Slider& t) { return t.Value(); }, [](Slider& t, float v) { t.SetValue(v); });
}

TweenHandle UITweens::NormalizedPosition(ScrollRect* s, glm::vec2 to, float d) {
    return Make(
        s, to, d, [](ScrollRect& t) { return t.NormalizedPosition(); },
        [](ScrollRect& t, glm::vec2 v) { t.SetNormalizedPosition(v); });
}

TweenHandle UITweens::VerticalNormalizedPosition(ScrollRect* s, float to, float d) {
    return Make(
        s, to, d, [](ScrollRect& t) { return t.VerticalNormalizedPosition(); },
        [](ScrollRect& t, float v) { t.SetVerticalNormalizedPosition(v); });
}

} // namespace Engine::UI
