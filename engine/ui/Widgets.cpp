/*
 * Turns pointer, keyboard and frame events into the behaviour of three widgets. A button tracks
 * its press, plays a scale tween and can go grey while it is not interactable. A slider sends
 * pointer positions and value calls through one setter that limits the value, moves the visuals
 * and then notifies. An input field takes focus through EventSystem selection, reads typed text in
 * Update while focused, and shows its caret as a child of its label.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

#include <SDL.h>

#include <cmath>

namespace Engine::UI {

// UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts code points: "é"
// (C3 A9) gives 1.
int CodePointCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Drops bytes from the end up to and including a lead byte, so no partial character stays behind:
// "a€" (61 E2 82 AC) loses three bytes. An empty string stays empty.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// ---------------------------------------------------------------------------

void Button::Describe(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable)
        .Field("pressedScale", &Button::pressedScale)
        .Field("greyWhenDisabled", &Button::greyWhenDisabled)
        .Field("style", &Button::style);
}

// restScale is read before any press can change the scale, since presses and resets are computed
// from it. A style found in the theme replaces the pressedScale read from the template.
void Button::Awake() {
    restScale = GetTransform().LocalScale();
    if (!style.empty()) {
        const ButtonStyle* b = Theme::Current().FindButton(style);
        if (!b) {
            Log::Warn("{}: no theme button style \"{}\"", ObjectPath(GetGameObject()), style);
        } else {
            pressedScale = b->pressedScale;
            if (auto* img = GetGameObject().GetComponent<Image>()) img->SetStyle(style);
            // The label takes the button's text style unless it names a style of its own.
            if (!b->textStyle.empty())
                if (auto* label = GetGameObject().GetComponentInChildren<Label>(true);
                    label && label->Style().empty())
                    label->SetStyle(b->textStyle);
        }
    }
    LateUpdate();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::IsInteractable(GetGameObject());
}

// Switching off ends a press in progress, so the button does not stay scaled down while the
// pointer is held.
void Button::SetInteractable(bool v) {
    interactable = v;
    if (!v && pressed) {
        pressed = false;
        ShowPressed(false);
    }
    LateUpdate();
}

// The target comes from restScale, not the current scale, so quick presses do not add up: rest 1
// with pressedScale 0.95 goes to 0.95 each time. The running tween is killed first, or two would
// write the same scale.
void Button::ShowPressed(bool down) {
    if (shownPressed == down) return;
    shownPressed = down;
    scaleTween.Kill();
    Transform& t = GetTransform();
    glm::vec3 to = down ? restScale * pressedScale : restScale;
    scaleTween = Tweens::Scale(&t, to, 0.06f).SetUnscaled().SetEase(Ease::OutQuad);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    inside = true;
    ShowPressed(true);
}

void Button::OnPointerUp(PointerEventData&) {
    pressed = false;
    ShowPressed(false);
}

void Button::OnPointerEnter(PointerEventData&) {
    inside = true;
    if (pressed) ShowPressed(true);
}

// pressed stays set, so OnPointerEnter can show the press again if the pointer comes back still
// held down.
void Button::OnPointerExit(PointerEventData&) {
    inside = false;
    ShowPressed(false);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnDisable() {
    pressed = false;
    inside = false;
    // Without the kill and the direct reset, a button disabled halfway through a press would come
    // back at an in-between size.
    scaleTween.Kill();
    shownPressed = false;
    GetTransform().SetLocalScale(restScale);
}

// Checked by polling, because a CanvasGroup can change the answer without telling the button. The
// Grayscale is found or added the first time it is needed, then remembered in grey.
void Button::LateUpdate() {
    if (!greyWhenDisabled) return;
    bool wantGrey = !IsInteractable();
    Grayscale* g = grey.Get();
    if (!g && wantGrey) {
        g = GetGameObject().GetComponent<Grayscale>();
        if (!g) {
            g = GetGameObject().AddComponent<Grayscale>();
            g->SetIncludeChildren(true);
        }
        grey = g;
    }
    if (g && g->IsEnabled() != wantGrey) g->SetEnabled(wantGrey);
}

// ---------------------------------------------------------------------------

void Slider::Describe(Fields<Slider>& f) {
    f.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("interactable", &Slider::interactable);
}

void Slider::Validate(ValidationReport& r) const {
    if (!fillRect && !handleRect)
        r.Problem("fillRect", "neither a fill nor a handle is set: the slider shows nothing");
    if (maxValue < minValue) r.Problem("maxValue", "is below minValue");
}

// A max below min is raised to min, so SetRange(10, 5) gives 10 to 10. The value is then fitted to
// the new range, and listeners hear of it if it changed.
void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = std::max(min, max);
    Set(value, true);
}

// The bounds are ordered because std::clamp needs lo <= hi; NaN and infinity become the lower one.
// With wholeNumbers and a range of 0 to 10, 7.6 becomes 8, and a later 8.3 counts as no change.
// Listeners run last, when the visuals already match the value.
void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue - minValue == 0) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * n);
}

// Places the parts by anchors, as fractions of their parent. At 0.25 a plain fill spans 0 to 0.25,
// or 0.75 to 1 when reversed; a Filled image keeps full anchors and gets the fraction as its fill
// amount.
void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        Image* img = fill->GetGameObject().GetComponent<Image>();
        if (img && img->GetType() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (Reversed()) {
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed() ? 1 - n : n;
        handle->SetAnchors(lo, hi);
    }
}

// The track is the handle's parent, or else the fill's; with neither, nothing happens. On a track
// that starts at -200 and is 400 long, local position 100 gives 0.75, or 0.25 reversed. Positions
// beyond the ends stop at 0 or 1.
void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
    Rect r = area->GetRect();
    int axis = Axis();
    float size = r.Size()[axis];
    if (size <= 0) return;
    float t = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!interactable || !CanvasGroup::IsInteractable(GetGameObject())) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!interactable || !CanvasGroup::IsInteractable(GetGameObject())) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

// ---------------------------------------------------------------------------

void InputField::Describe(Fields<InputField>& f) {
    f.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("interactable", &InputField::interactable);
}

void InputField::Validate(ValidationReport& r) const {
    if (!textComponent) r.Problem("textComponent", "not set: the field cannot show its text");
}

// Text from the template passes the same filter and limit as typed text, without raising
// onValueChanged.
void InputField::Awake() {
    SetTextWithoutNotify(text);
    Refresh();
}

// Zero or less means no limit. Setting the text again cuts what is now too long and reports the
// change.
void InputField::SetCharacterLimit(int limit) {
    characterLimit = std::max(0, limit);
    SetText(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    // Single line: control characters (new lines, tabs) are not part of a field's text.
    std::erase_if(value, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (characterLimit > 0) {
        while (CodePointCount(value) > characterLimit)
            PopCodePoint(value);
    }
    text = std::move(value);
    Refresh();
}

void InputField::SetText(std::string value) {
    std::string before = text;
    SetTextWithoutNotify(std::move(value));
    // Compared after filtering and cutting, so typing into a full field raises no event.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::Refresh() {
    if (Label* l = textComponent.Get()) {
        // Typed markup has to show as plain characters.
        l->SetRichText(false);
        l->SetText(text);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    EventSystem::SetSelected(&GetGameObject());
}

// Clearing the selection is the usual way out; a field that is focused but not the selected object
// is ended directly.
void InputField::DeactivateInputField() {
    if (EventSystem::CurrentSelected() == &GetGameObject())
        EventSystem::SetSelected(nullptr);
    else if (focused)
        OnDeselect();
}

void InputField::OnPointerDown(PointerEventData&) {
    if (!interactable || !CanvasGroup::IsInteractable(GetGameObject())) return;
    EventSystem::SetSelected(&GetGameObject());
}

void InputField::OnSelect() {
    if (focused) return;
    focused = true;
    focusTime = Time::UnscaledTimeSinceStart();
    // The UI also runs headless, where SDL video may not be started.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    UpdateCaret();
}

// The guard keeps onEndEdit to one call per focus. It is raised last, so a handler finds the field
// already unfocused.
void InputField::OnDeselect() {
    if (!focused) return;
    focused = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    UpdateCaret();
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    DeactivateInputField();
    // UpdateCaret returns early when there is no label, so the caret is hidden here too.
    if (Image* c = caret.Get()) c->SetEnabled(false);
}

void InputField::Update() {
    if (!focused) return;
    const std::string& typed = Input::TextInput();
    bool changed = false;
    std::string next = text;
    if (!typed.empty()) {
        next += typed;
        changed = true;
    }
    // Comes after the typed text is added: "ab" and a backspace in the same frame leave "a".
    if (Input::GetKeyDown(SDLK_BACKSPACE) && !next.empty()) {
        PopCodePoint(next);
        changed = true;
    }
    if (changed) {
        focusTime = Time::UnscaledTimeSinceStart(); // the caret stays visible while typing
        SetText(next);
    }
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) {
        // A submit handler may destroy this field, for example by closing its screen; self tells
        // whether it still exists.
        Ref<InputField> self(this);
        onSubmit.Invoke(text);
        if (self) DeactivateInputField();
    } else if (Input::GetKeyDown(SDLK_ESCAPE)) {
        DeactivateInputField();
    }
}

void InputField::LateUpdate() {
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Label* label = textComponent.Get();
    if (!label) return;
    Image* c = caret.Get();
    if (!focused) {
        if (c) c->SetEnabled(false);
        return;
    }
    // Created on first need under the label, so the positions below are in the label's space.
    // Raycasts are off so that the caret does not catch the pointer.
    if (!c) {
        GameObject* o = CreateUIObject("Caret", &label->GetTransform());
        c = o->AddComponent<Image>();
        c->SetRaycastTarget(false);
        caret = c;
    }
    c->SetColor(caretColor);
    double t = Time::UnscaledTimeSinceStart() - focusTime;
    // At rate 2 a blink lasts half a second: the caret shows at 0.1 s and is hidden at 0.3 s. A
    // rate of 0 or less keeps it on.
    bool visible = caretBlinkRate <= 0 || std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    c->SetEnabled(visible);

    // At the end of the text: the last line's right edge (or where an empty line would start).
    RectTransform& lr = label->GetRectTransform();
    Rect r = lr.GetRect();
    Label::LaidOut lo = label->Layout();
    // Brings layout measures back to UI units: at scale 2 a right edge of 300 becomes 150.
    float inv = 1.0f / lo.scale;
    float lineHeight = label->UsedFontSize() * 1.2f;
    float x = 0, top = 0;
    if (lo.layout && !lo.layout->Lines.empty() && !text.empty()) {
        const Text::TextLine& last = lo.layout->Lines.back();
        x = (last.X + last.Width) * inv;
        top = last.Top * inv;
        lineHeight = last.Height * inv;
    } else {
        // The alignment number holds the column (a % 3) and the row (a / 3). Value 4 in a 400 x
        // 100 label with lineHeight 48 gives x 200 and top 26.
        int a = static_cast<int>(label->Alignment());
        x = r.Width * 0.5f * static_cast<float>(a % 3);
        int row = a / 3;
        top = row == 0 ? 0 : row == 1 ? (r.Height - lineHeight) * 0.5f : r.Height - lineHeight;
    }
    RectTransform& crt = c->GetRectTransform();
    // Anchor and pivot are both the top left corner and y grows upwards, so the distance down from
    // the top is negated.
    crt.SetAnchors({0, 1}, {0, 1});
    crt.SetPivot({0, 1});
    crt.SetSizeDelta({caretWidth, lineHeight});
    crt.SetAnchoredPosition({x + 2, -top});
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::Button);
ENGINE_REGISTER_COMPONENT(Engine::UI::Slider);
ENGINE_REGISTER_COMPONENT(Engine::UI::InputField);
