#pragma once
// The window as the UI sees it: its size in pixels and the safe area, the part
// of it that no notch, rounded corner or system bar covers. On the desktop the
// safe area is the whole window unless insets are set (tests, or previewing a
// phone with a notch: ORVANE_SAFE_AREA="left,bottom,right,top" in pixels, read
// when the app starts). SafeAreaFitter stretches an object over the safe area.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

/// Insets from the window edges, in pixels.
struct SafeAreaInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Screen {
public:
    /// Window width and height in pixels (Engine::Input's screen size).
    static int Width();
    static int Height();
    /// The safe area in pixels, origin bottom left.
    static Rect SafeArea();
    /// Sets the insets that make the safe area (pixels); zero insets = the whole window.
    static void SetSafeAreaInsets(const SafeAreaInsets& insets);
    static SafeAreaInsets GetSafeAreaInsets();
};

/// Keeps its RectTransform's anchors on the safe area (normalised screen coordinates) every frame.
class SafeAreaFitter final : public Component {
    ENGINE_COMPONENT(SafeAreaFitter)
public:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

} // namespace Engine::UI
