#pragma once
// Ready-made controls over the pointer events (Events.h).
//
// Button: clicks when the pointer is released over the control it went down
// on (and no drag took the press away); shrinks to pressedScale while held
// (unscaled time); greys out while not interactable (a Grayscale it adds). A control is
// interactable when its own switch is on and no enclosing CanvasGroup turns
// interaction off.
//
// Slider: value in [minValue, maxValue] (0..1 by default, whole numbers if
// asked). The fill rectangle is stretched from the start edge to the value
// (or, when its Image is Filled, its fillAmount follows); the handle's anchors
// sit at the value. Pressing or dragging on it sets the value at once (no drag
// threshold, so a slider inside a scroll view moves the slider).
//
// A button's `style` names a theme button style: it styles the Image on the
// button and the first Label below it (unless that label names its own style)
// and sets pressedScale.
//
// InputField: a single-line text entry. Pressing it selects it and starts the
// platform's text input (SDL_StartTextInput); typed UTF-8 from
// Input::TextInput() is appended up to characterLimit code points (0 = no
// limit), Backspace removes the last code point, Enter submits (onSubmit,
// then onEndEdit, and the field lets go), Escape lets go; pressing elsewhere
// ends the edit (onEndEdit). The text shows in textComponent with rich text
// off, so tags are shown as typed; the placeholder shows while the text is
// empty; a blinking caret follows the text while focused.
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"

#include "engine/tween/Tween.h"

namespace Engine::UI {

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
    ENGINE_COMPONENT(Button)
public:
    static void Describe(Fields<Button>& f);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool v);
    /// Own switch and every enclosing CanvasGroup.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    Event<> onClick;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowPressed(bool down);

    bool interactable = true;
    float pressedScale = 0.95f;
    bool greyWhenDisabled = true;
    std::string style;

    bool pressed = false;
    bool inside = false;
    bool shownPressed = false;
    glm::vec3 restScale{1.0f};
    TweenHandle scaleTween;
    Ref<Grayscale> grey;
};

class Slider final : public Component,
                     public IPointerDownHandler,
                     public IDragHandler,
                     public IInitializePotentialDragHandler,
                     public IValidatable {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    static void Describe(Fields<Slider>& f);

    float Value() const { return value; }
    /// Sets the value (clamped, rounded when wholeNumbers) and reports a change through onValueChanged.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    RectTransform* FillRect() const { return fillRect.Get(); }
    RectTransform* HandleRect() const { return handleRect.Get(); }
    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void Awake() override { UpdateVisuals(); }
    void Validate(ValidationReport& report) const override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    bool interactable = true;
};

class InputField final : public Component,
                         public IPointerDownHandler,
                         public ISelectHandler,
                         public IDeselectHandler,
                         public IValidatable {
    ENGINE_COMPONENT(InputField)
public:
    static void Describe(Fields<InputField>& f);

    const std::string& GetText() const { return text; }
    /// Sets the text (cut to the character limit) and reports it through onValueChanged.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int limit);
    bool IsFocused() const { return focused; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    /// Focuses the field (selects it).
    void ActivateInputField();
    /// Lets go of the field (ends the edit).
    void DeactivateInputField();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Validate(ValidationReport& report) const override;

private:
    void Refresh();
    void UpdateCaret();

    Ref<Label> textComponent;
    Ref<Graphic> placeholder;
    std::string text;
    int characterLimit = 0;
    Color caretColor = Color::White();
    float caretWidth = 4;
    float caretBlinkRate = 1.7f; ///< blinks per second
    bool interactable = true;

    bool focused = false;
    double focusTime = 0;
    Ref<Image> caret;
};

/// Counts UTF-8 code points.
int CodePointCount(std::string_view utf8);
/// Removes the last UTF-8 code point.
void PopCodePoint(std::string& utf8);

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::Slider::Direction, {Engine::UI::Slider::Direction::LeftToRight, "LeftToRight"},
                  {Engine::UI::Slider::Direction::RightToLeft, "RightToLeft"},
                  {Engine::UI::Slider::Direction::BottomToTop, "BottomToTop"},
                  {Engine::UI::Slider::Direction::TopToBottom, "TopToBottom"});
