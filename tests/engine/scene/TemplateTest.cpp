/*
 * Checks how JSON assets become typed parameter objects and live game objects, and how the
 * resource cache shares and releases them. Tests write small files, load them through Resources,
 * and compare both the result and the captured log, whose messages carry the file and the path to
 * the bad value. Template tests go one step further and instantiate what was loaded, then inspect
 * names, components, positions and references. Recorder serves as the sample component because it
 * has described fields as well as one that is left undescribed.
 */
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/scene/Template.h"
#include "engine/scene/World.h"

using namespace Engine;
using Testing::Recorder;

namespace {

class Templates : public Testing::EngineTest {};

// The non-zero defaults let a test tell a field that kept its default from one that was
// overwritten or zeroed.
struct Tuning {
    float speed = 1;
    int count = 2;
    std::vector<int> levels;
    std::string title = "none";
    static void Describe(Fields<Tuning>& f) {
        f.Field("speed", &Tuning::speed)
            .Field("count", &Tuning::count)
            .Field("levels", &Tuning::levels)
            .Field("title", &Tuning::title);
    }
};

TEST_F(Templates, MalformedAssetNamesFileAndField) {
    // Holds three separate faults around one good field: text for a float, text at index 1 of a
    // list of whole numbers, and a misspelt key. All three must be reported from a single load.
    WriteAsset("Parameters/Tuning.json",
               R"({"speed": "fast", "count": 3, "levels": [1, "two", 3], "titel": "x"})");
    Log::Capture log;
    auto t = Resources::Load<Tuning>("Parameters/Tuning");
    ASSERT_NE(t, nullptr);
    std::string file = (Resources::Root() / "Parameters/Tuning.json").string();
    EXPECT_TRUE(log.Contains(file + ": /speed: expected a number, found a string"));
    EXPECT_TRUE(log.Contains(file + ": /levels/1: expected a whole number, found a string"));
    EXPECT_TRUE(log.Contains(file + ": /titel: unknown field"));
    // Good fields load; bad ones keep their defaults.
    EXPECT_EQ(t->speed, 1.0f);
    EXPECT_EQ(t->count, 3);
    // A bad element doesn't drop the list or shift its neighbours: index 1 keeps a zero, so 3
    // stays at index 2.
    EXPECT_EQ(t->levels, (std::vector<int>{1, 0, 3}));
}

TEST_F(Templates, MissingResourceIsNoneWithOneLogLine) {
    UseOwnAssets();
    Log::Capture log;
    EXPECT_EQ(Resources::Load<Tuning>("Parameters/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<Tuning>("Parameters/Nothing"), nullptr);
    // The second request fails as quietly as it can: still null, but no second line in the log.
    EXPECT_EQ(log.Count("Parameters/Nothing"), 1);
}

TEST_F(Templates, LoadsOnceAndCaches) {
    WriteAsset("Parameters/Tuning.json", R"({"speed": 2.5})");
    auto a = Resources::Load<Tuning>("Parameters/Tuning");
    auto b = Resources::Load<Tuning>("Parameters/Tuning");
    // The same address proves that the second load came from the cache and was not parsed again.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(Resources::PathOf(a.get()), "Parameters/Tuning");
}

// A scene change releases what nothing holds only once it has gone through eight changes without
// being asked for, so the lobby and the levels it alternates with are not read again at every return.
TEST_F(Templates, UnusedAssetsStayForEightScenesThenGo) {
    WriteAsset("Parameters/Idle.json", R"({"speed": 1})");
    WriteAsset("Parameters/Asked.json", R"({"speed": 2})");
    WriteAsset("Parameters/Held.json", R"({"speed": 3})");
    // Weak pointers let the test watch the cache without keeping the asset alive; only the strong
    // pointer below counts as a holder.
    std::weak_ptr<const Tuning> idle = Resources::Load<Tuning>("Parameters/Idle");
    std::weak_ptr<const Tuning> asked = Resources::Load<Tuning>("Parameters/Asked");
    Asset<Tuning> held = Resources::Load<Tuning>("Parameters/Held");
    for (int pass = 1; pass <= 8; ++pass) {
        Resources::UnloadUnused();
        ASSERT_FALSE(idle.expired()) << "dropped after " << pass << " passes";
        // Asking again after each pass restarts the count for this asset. The returned pointer is
        // a temporary, so nothing holds the asset once the statement ends.
        EXPECT_EQ(Resources::Load<Tuning>("Parameters/Asked").get(), asked.lock().get());
    }
    // Ninth pass in a row without a request for Idle: it survived passes 1 to 8 and goes now. For
    // Asked, last requested after pass 8, this is only the first.
    Resources::UnloadUnused();
    EXPECT_TRUE(idle.expired());
    // Eight more passes bring Asked to nine since its last request, which is the point where Idle
    // went too.
    for (int pass = 0; pass < 8; ++pass)
        Resources::UnloadUnused();
    EXPECT_TRUE(asked.expired()) << "nobody asked since";
    // Held was not requested during any of the 17 passes, yet the same object comes back, because
    // the strong pointer kept it in use.
    EXPECT_EQ(Resources::Load<Tuning>("Parameters/Held").get(), held.get());
}

TEST_F(Templates, TemplateProblemsNameFileAndPath) {
    WriteAsset("Templates/Bad.json", R"({
      "name": "Bad",
      "colour": 3,
      "components": [{"type": "Recorder", "label": 5}, {"type": "NoSuchThing"}],
      "children": [{"name": "Kid", "components": [{"type": "Recorder", "buddy": "Nowhere"}]}]
    })");
    // Stays open across both the load and the Instantiate call, as the messages of both steps are
    // checked.
    Log::Capture log;
    auto t = Resources::Load<Template>("Templates/Bad");
    ASSERT_NE(t, nullptr);
    std::string file = (Resources::Root() / "Templates/Bad.json").string();
    EXPECT_TRUE(log.Contains(file + ": /colour: unknown key"));
    EXPECT_TRUE(log.Contains(file + ": /components/0/label: expected a string, found an integer"));
    EXPECT_TRUE(log.Contains(file + ": /components/1/type: unknown component type \"NoSuchThing\""));
    // What can be built is built; a reference to a missing object is reported where it stands.
    GameObject* o = Instantiate(t);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(log.Contains(file + ": /children/0/components/0/buddy: no object at \"Nowhere\""));
    EXPECT_NE(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(Templates, CopyRemakesTheTemplateNotTheRunTimeState) {
    WriteAsset("Templates/Thing.json", R"({"name": "Thing", "position": [1, 2, 3],
      "components": [{"type": "Recorder", "label": "thing"}]})");
    GameObject* original = Instantiate("Templates/Thing");
    ASSERT_NE(original, nullptr);
    // Recorder::Describe lists label and buddy but not hits, so this value is run-time state that
    // a copy must not carry over.
    original->GetComponent<Recorder>()->hits = 5;
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Recorder>()->label, "thing");
    EXPECT_EQ(copy->GetComponent<Recorder>()->hits, 0);
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().z, 3);

    // An object made in code is copied from its designer fields.
    GameObject* made = GameObject::Create("made");
    auto* r = made->AddComponent<Recorder>();
    r->label = "made";
    r->hits = 9;
    GameObject* child = GameObject::Create("kid", &made->GetTransform());
    // The buddy sits on a child of the object being copied, so the reference points inside the
    // copied tree.
    r->buddy = child->AddComponent<Recorder>();
    // Copies the whole object that owns the component, children included, and returns the matching
    // component on the copy.
    Recorder* copied = InstantiateComponent(*r);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label, "made");
    EXPECT_EQ(copied->hits, 0);
    ASSERT_TRUE(copied->buddy);
    // The reference is redirected to the copy's own kid. Keeping the old pointer would tie the
    // copy to the original's child, which has the same name but is another object.
    EXPECT_NE(copied->buddy.Get(), r->buddy.Get());
    EXPECT_EQ(copied->buddy->GetGameObject().Name(), "kid");
}

TEST_F(Templates, NestedTemplatesWithOverrides) {
    WriteAsset("Templates/Part.json",
               R"({"name": "Part", "components": [{"type": "Recorder", "label": "part"}],
      "children": [{"name": "Tip", "components": [{"type": "Recorder", "label": "tip"}]}]})");
    // Overrides are keyed by the object's path inside the nested template, then by component type,
    // then by field. The name and position beside them apply to the nested root itself.
    WriteAsset("Templates/Whole.json", R"({"name": "Whole", "children": [
      {"template": "Templates/Part", "name": "Left", "position": [-1, 0, 0],
       "overrides": {"Tip": {"Recorder": {"label": "left tip"}}}}]})");
    GameObject* whole = Instantiate("Templates/Whole");
    ASSERT_NE(whole, nullptr);
    GameObject* left = whole->Find("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->GetTransform().Position().x, -1);
    // The override names only Tip, so the root of the part keeps the label from its own file.
    EXPECT_EQ(left->GetComponent<Recorder>()->label, "part");
    EXPECT_EQ(whole->Find("Left/Tip")->GetComponent<Recorder>()->label, "left tip");
}

TEST_F(Templates, ATemplateThatContainsItselfIsRefusedWhole) {
    // Directly, and through a second template; a template that only uses the loop is not refused.
    WriteAsset("Templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Templates/Loop"}]})");
    WriteAsset("Templates/Ping.json", R"({"name": "Ping", "children": [{"template": "Templates/Pong"}]})");
    WriteAsset("Templates/Pong.json", R"({"name": "Pong", "children": [{"template": "Templates/Ping"}]})");
    WriteAsset("Templates/User.json", R"({"name": "User", "children": [{"template": "Templates/Loop"}]})");
    {
        Log::Capture log;
        EXPECT_EQ(Resources::Load<Template>("Templates/Loop"), nullptr);
        EXPECT_EQ(Resources::Load<Template>("Templates/Ping"), nullptr);
        EXPECT_TRUE(log.Contains("Loop.json: the template contains itself"));
        EXPECT_TRUE(log.Contains("Ping.json: the template contains itself"));
        // Pong was never requested by the test; loading Ping reaches it through the child
        // reference, and it is reported as part of the same loop.
        EXPECT_TRUE(log.Contains("Pong.json: the template contains itself"));
    }
    for (const char* path : {"Templates/Loop", "Templates/Ping", "Templates/Pong"})
        EXPECT_EQ(Instantiate(path), nullptr) << path;
    // Taken after the refused templates were tried, so the difference below counts only what
    // instantiating User creates.
    const int before = World::Get().LiveObjectCount();
    Log::Capture log;
    auto user = Resources::Load<Template>("Templates/User");
    ASSERT_NE(user, nullptr);
    // For User, the refused Loop counts as a child template that can't be found, which costs it
    // that child's content but not its own load.
    EXPECT_TRUE(log.Contains("\"Templates/Loop\" not found"));
    GameObject* made = Instantiate(user);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(World::Get().LiveObjectCount(), before + 2); // the user and an empty stand-in child
}

} // namespace
