// Sliders and text input fields.
#include "UITest.h"

#include <SDL.h>

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

class WidgetsTest : public UITest {};

TEST_F(WidgetsTest, SliderMovesItsFillAndHandleAndFollowsThePointer) {
    GameObject* o = MakeImage("Slider", nullptr, {600, 60});
    GameObject* fill = Make("Fill", o);
    // Make gives 100 x 100 by default; with no size of its own the fill is as large as its anchors
    // span, and those are what the slider moves.
    RectTransform::Of(*fill).SetSizeDelta({0, 0});
    fill->AddComponent<Image>();
    GameObject* area = Make("HandleArea", o);
    RectTransform::Of(*area).Stretch();
    GameObject* handle = Make("Handle", area, {40, 0});
    auto* slider = o->AddComponent<Slider>();
    // Wire the references through a template-like path: set them in code via a JSON read.
    ReadContext ctx("test");
    TemplateBinder binder("test");
    ctx.binder = &binder;
    ReadStruct(*slider->GetComponentType().fields,
               Json::parse(R"({"fillRect": "Fill", "handleRect": "HandleArea/Handle"})"), slider, ctx);
    // The paths start at the slider's object, so it is the root. It has to be set before Resolve,
    // which looks up the names read above.
    binder.SetRoot(o);
    ASSERT_EQ(binder.Resolve(), 0);

    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    slider->SetValue(0.25f);
    EXPECT_EQ(RectTransform::Of(*fill).AnchorMax(), glm::vec2(0.25f, 1));
    EXPECT_EQ(RectTransform::Of(*handle).AnchorMin(), glm::vec2(0.25f, 0));
    EXPECT_EQ(changes, (std::vector<float>{0.25f}));
    // The silent change already made the value 0.5, so SetValue finds nothing new and the list
    // keeps its single entry from 0.25.
    slider->SetValueWithoutNotify(0.5f);
    slider->SetValue(0.5f);
    EXPECT_EQ(changes.size(), 1u);
    // The range is still 0 to 1, so 7 is clamped to 1.
    slider->SetValue(7);
    EXPECT_EQ(slider->Value(), 1);

    // A press sets the value under the pointer at once; dragging follows without a threshold.
    Rect r = RectTransform::Of(*area).ScreenRect();
    Press({r.X + r.Width * 0.75f, r.Center().y});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    MoveTo({r.X + r.Width * 0.3f, r.Center().y});
    EXPECT_NEAR(slider->Value(), 0.3f, 1e-3f);
    Release({r.X + r.Width * 0.3f, r.Center().y});

    slider->SetRange(0, 10); // the value stays while it is in range
    // 0.3 on a range of 0 to 10 is 0.3 / 10 = 0.03.
    EXPECT_NEAR(slider->NormalizedValue(), 0.03f, 1e-4f);
    slider->SetInteractable(false);
    // On an interactable slider this tap would give about 9.
    Tap({r.X + r.Width * 0.9f, r.Center().y});
    EXPECT_NEAR(slider->Value(), 0.3f, 1e-4f);
}

// Makes the input field from a template, so that its text and hint are bound by child name. The
// asset must be written before Instantiate asks for it by path.
class FieldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        WriteAsset("Screens/Field.json", R"({"name": "Field",
          "components": [{"type": "RectTransform", "sizeDelta": [600, 100]}, {"type": "Image"},
                         {"type": "InputField", "textComponent": "Text", "placeholder": "Hint", "characterLimit": 6}],
          "children": [
            {"name": "Hint", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0]}, {"type": "Label", "text": "Your name"}]},
            {"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0]}, {"type": "Label", "alignment": "MiddleLeft"}]}]})");
        root = Instantiate("Screens/Field", &canvasObject->GetTransform());
        field = root->GetComponent<InputField>();
        text = root->Find("Text")->GetComponent<Label>();
        hint = root->Find("Hint")->GetComponent<Label>();
        Step();
    }
    // Down and up get a frame each, so the key is released again before the next call.
    void Key(int key) {
        Input::InjectKey(key, true);
        Step();
        Input::InjectKey(key, false);
        Step();
    }
    GameObject* root = nullptr;
    InputField* field = nullptr;
    Label* text = nullptr;
    Label* hint = nullptr;
};

TEST_F(FieldTest, TypingBackspaceLimitAndSubmit) {
    EXPECT_TRUE(hint->IsEnabled());
    Tap(CentreOf(root));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(EventSystem::CurrentSelected(), root);
    // The template has no Caret child: the field adds it at run time.
    EXPECT_NE(root->Find("Text/Caret"), nullptr);

    Input::InjectText("Zoë");
    Step();
    EXPECT_EQ(field->GetText(), "Zoë");
    EXPECT_EQ(text->GetText(), "Zoë");
    EXPECT_FALSE(hint->IsEnabled());

    // Three of the six places are taken, so "<b>" fits and "xyz" is dropped. With rich text off,
    // the label shows the tag as typed.
    Input::InjectText("<b>xyz"); // six code points at most; tags are just characters here
    Step();
    EXPECT_EQ(field->GetText(), "Zoë<b>");
    EXPECT_FALSE(text->RichText());

    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(field->GetText(), "Zoë");
    // The ë is two bytes in UTF-8 but goes in one press, so three presses empty the field and
    // bring the hint back.
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE); // nothing left to remove
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(hint->IsEnabled());

    std::vector<std::string> submitted, ended;
    field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Input::InjectText("Max");
    Step();
    // Return submits and also ends the edit, so both listeners get the text once and the focus is
    // gone.
    Key(SDLK_RETURN);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Max"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Max"}));
    EXPECT_FALSE(field->IsFocused());
    // Had the field kept the focus, the limit of six would have left "Maxign".
    Input::InjectText("ignored");
    Step();
    EXPECT_EQ(field->GetText(), "Max");
}

TEST_F(FieldTest, PressingElsewhereEndsTheEdit) {
    // Spans 400 to 600 units above the canvas centre, clear of the field, which reaches only 50.
    GameObject* other = MakeImage("Other", nullptr, {200, 200}, {0, 500});
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Tap(CentreOf(root));
    ASSERT_TRUE(field->IsFocused());
    Tap(CentreOf(other));
    EXPECT_FALSE(field->IsFocused());
    // Losing the focus and the selection together still reports the end of the edit just once.
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(EventSystem::CurrentSelected(), nullptr);
}

TEST_F(FieldTest, CodeSetTextIsCutToTheLimitAndCleaned) {
    field->SetText("Line\nbreak and more");
    // The line break is removed before the limit counts: "Linebreak and more" cut to six is
    // "Linebr", while cutting first would leave only "Lineb".
    EXPECT_EQ(field->GetText(), "Linebr");
    EXPECT_EQ(CodePointCount("Zoë🎁"), 4);
    std::string s = "a🎁";
    // Takes off the whole last code point, here four bytes of UTF-8; removing a single byte would
    // leave a broken sequence.
    PopCodePoint(s);
    EXPECT_EQ(s, "a");
}

} // namespace
