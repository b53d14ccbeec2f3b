#pragma once
// The UI toolkit (namespace Engine::UI): screen-space canvases scaled from the
// 1080 x 1920 reference, rect transforms, canvas groups, images and labels,
// layout groups and fitters, scroll views, sliders, input fields, buttons,
// pointer events with drag and drop, an animator of named states, a theme,
// and a GL renderer that draws after the 3D world.
//
// Frame: components update as usual (UIAnimator and ScrollRect in unscaled
// time); after LateUpdate the UI system runs UpdateFrame (canvas sizes,
// RectTransform sync, layouts, pointer events, and when an event handler ran
// again canvas sizes and layouts); with a GL context it then builds the draw list and draws it.
// Everything but the last step runs headless. Main thread only.
//
// A screen template (assets/Screens/<Name>.json; object references are paths
// from the template's root, styles come from assets/UI/Theme.json):
//   { "name": "RewardPopup",
//     "components": [
//       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//       {"type": "CanvasGroup"}, {"type": "UIAnimator", "controller": "UI/Animations/Popup"},
//       {"type": "Image", "style": "Scrim"}],
//     "children": [
//       {"name": "Card", "components": [
//          {"type": "RectTransform", "sizeDelta": [900, 700]}, {"type": "Image", "style": "Card"},
//          {"type": "VerticalLayoutGroup", "padding": {"left": 40, "right": 40, "top": 40, "bottom": 40},
//           "spacing": 24, "childForceExpandHeight": false}],
//        "children": [
//          {"name": "Title", "components": [{"type": "RectTransform"},
//             {"type": "Label", "style": "Title", "text": "Well done!", "alignment": "MiddleCenter"}]},
//          {"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Image"},
//             {"type": "Button", "style": "Primary"}, {"type": "LayoutElement", "preferredHeight": 140}],
//           "children": [{"name": "Text", "components": [
//             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//             {"type": "Label", "text": "OK", "alignment": "MiddleCenter"}]}]}]}]}
//
// Headers: Rect.h (value types, Event<>), RectTransform.h, Canvas.h (Canvas,
// CanvasGroup, RectMask, GraphicRaycaster), Screen.h (window, safe area),
// Graphic.h (Graphic, Image, Grayscale), Label.h, Sprite.h, Theme.h,
// Layout.h, ScrollRect.h, Widgets.h (Button, Slider, InputField),
// Events.h (handlers, EventSystem), Animator.h (UIAnimator), UITweens.h,
// Validation.h, DrawList.h, Renderer.h.
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Validation.h"
#include "engine/ui/Widgets.h"

namespace Engine::UI {

/// Canvas sizes, RectTransform sync and layouts, pointer events, then the same update again if a handler ran.
void UpdateFrame();

} // namespace Engine::UI
