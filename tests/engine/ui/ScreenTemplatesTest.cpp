// Every screen template in assets/Screens loads, instantiates and validates without a problem.
// Screens added later are covered by the same walk.
#include "UITest.h"

#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Statics.h"

using namespace Engine;
using namespace Engine::UI;
using UITesting::UITest;

namespace {

class ScreenTemplates : public UITest {
protected:
    // Screens name their texts by localization key: the shipped tables are loaded, so a key missing from
    // them is reported like any other problem. Game screens read the saved progress (a first read writes
    // the first-run document), so the store is open in the test's data folder as it is in the game.
    void SetUp() override {
        UITest::SetUp();
        Localization::LoadFolder(Application::AssetsDir() / "Localization");
        ASSERT_TRUE(KeyValueStore::Instance().Open(data->Path()));
    }
    void TearDown() override {
        Orvane::Statics::ResetAll();
        KeyValueStore::Instance().Close();
        Localization::Clear();
        UITest::TearDown();
    }

    /// Problems of one template: load messages, warnings and errors while it is made and run, validation.
    std::vector<std::string> Check(const std::string& path) {
        std::vector<std::string> problems;
        int listener = Log::AddListener([&](Log::Level level, std::string_view text) {
            if (level == Log::Level::Warn || level == Log::Level::Error) problems.emplace_back(text);
        });
        auto t = Resources::Load<Template>(path);
        if (t) {
            GameObject* screen = Instantiate(t, &canvasObject->GetTransform());
            if (!screen) {
                problems.push_back("could not be instantiated");
            } else {
                Step(3); // starts, a few frames of animation, layout and drawing data
                DrawList list;
                list.Build();
                ValidationReport report = ValidateTree(*screen);
                for (const std::string& p : report.Problems())
                    problems.push_back(p);
                DestroyImmediate(screen);
            }
        } else {
            problems.push_back("could not be loaded");
        }
        Log::RemoveListener(listener);
        return problems;
    }
};

TEST_F(ScreenTemplates, EveryScreenTemplateLoadsCleanly) {
    std::vector<std::string> paths = Resources::List("Screens");
    ASSERT_FALSE(paths.empty()) << "no templates under " << (Resources::Root() / "Screens").string();
    for (const std::string& path : paths) {
        for (const std::string& problem : Check(path))
            ADD_FAILURE() << path << ": " << problem;
    }
}

TEST_F(ScreenTemplates, MissingReferencesAndBadStylesAreReported) {
    WriteAsset("UI/Theme.json", R"({"panels": {"Card": {"color": "#223344"}}})");
    WriteAsset("Screens/Broken.json", R"({"name": "Broken",
      "components": [{"type": "RectTransform"}, {"type": "Image", "style": "Crad"}],
      "children": [
        {"name": "List", "components": [{"type": "RectTransform"}, {"type": "ScrollRect", "viewport": "Viewport"}]},
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider", "fillRect": "Fill"}]},
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "InputField"}]}
      ]})");
    std::vector<std::string> problems = Check("Screens/Broken");
    std::string file = (Resources::Root() / "Screens/Broken.json").string();
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != p.npos; });
    };
    EXPECT_TRUE(has(file + ": /components/1/style: the theme has no panel or button style \"Crad\""));
    EXPECT_TRUE(has(file + ": /children/0/components/1/viewport: no object at \"Viewport\""));
    EXPECT_TRUE(has(file + ": /children/1/components/1/fillRect: no object at \"Fill\""));
    EXPECT_TRUE(has("Canvas/Broken/List: ScrollRect.content: not set"));
    EXPECT_TRUE(has("Canvas/Broken/Bar: Slider.fillRect: neither a fill nor a handle is set"));
    EXPECT_TRUE(has("Canvas/Broken/Name: InputField.textComponent: not set"));
    EXPECT_TRUE(has("Canvas/Broken: Image.style: the theme has no panel or button style \"Crad\""));
}

} // namespace
