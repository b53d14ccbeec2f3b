/*
 * Derives the safe area from the window size and one shared set of insets, and turns it into
 * anchors for SafeAreaFitter.
 */
#include "engine/ui/Screen.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {
namespace {
SafeAreaInsets gInsets;
}

int Screen::Width() {
    return Input::ScreenWidth();
}
int Screen::Height() {
    return Input::ScreenHeight();
}

Rect Screen::SafeArea() {
    float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    // The second inset of each axis gets only what the first leaves: at width 100, left 70 and
    // right 50 become 70 and 30, so the size can't go negative.
    float l = std::clamp(gInsets.left, 0.0f, w), r = std::clamp(gInsets.right, 0.0f, w - l);
    float b = std::clamp(gInsets.bottom, 0.0f, h), t = std::clamp(gInsets.top, 0.0f, h - b);
    return {l, b, w - l - r, h - b - t};
}

void Screen::SetSafeAreaInsets(const SafeAreaInsets& insets) {
    gInsets = insets;
}
SafeAreaInsets Screen::GetSafeAreaInsets() {
    return gInsets;
}

void SafeAreaFitter::Apply() {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A window without size would divide by zero below.
    if (w <= 0 || h <= 0) return;
    Rect safe = Screen::SafeArea();
    RectTransform& rt = RectTransform::Of(GetGameObject());
    rt.SetAnchors({safe.X / w, safe.Y / h}, {safe.XMax() / w, safe.YMax() / h});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::SafeAreaFitter);
