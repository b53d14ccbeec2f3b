/*
 * Drives scene loading and unloading frame by frame and checks the results through scene counts
 * and the shared hook log. Each test starts from two written scene files: Start with one Recorder
 * object, Level with two. Synchronous loads set the stage, then Step advances the frames that
 * asynchronous operations need. The last test runs the same load and unload from inside a routine
 * that waits on each operation.
 */
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include <gmock/gmock.h>

using namespace Engine;
using Testing::HookLog;
using ::testing::ElementsAre;

namespace {

class Scenes : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log is a function-level static that outlives a test, so entries from an earlier one
        // would otherwise still be here.
        HookLog().clear();
        WriteAsset("Scenes/Start.json", R"({"objects": [{"name": "Keeper",
            "components": [{"type": "Recorder", "label": "keeper"}]}]})");
        WriteAsset("Scenes/Level.json", R"({"objects": [
            {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
            {"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})");
    }
};

TEST_F(Scenes, AdditiveLoadAndUnloadOverFrames) {
    Scene* start = SceneManager::LoadScene("Scenes/Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // Drops the hooks of the Start scene, so the later check sees only what loading Level adds.
    HookLog().clear();

    auto load = SceneManager::LoadSceneAsync("Scenes/Level");
    bool heard = false;
    load->OnCompleted([&] { heard = true; });
    EXPECT_FALSE(load->IsDone());
    Step(); // reads the template
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    Step(); // builds the objects
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(heard);
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    Scene* level = SceneManager::GetSceneAt(1);
    EXPECT_EQ(level, load->LoadedScene());
    EXPECT_EQ(level->RootObjects().size(), 2u);
    // A superset match ignores order and tolerates further entries, so the test fixes neither the
    // order of a and b nor which other hooks run in that frame.
    EXPECT_THAT(HookLog(), ::testing::IsSupersetOf({"Awake:a", "Awake:b", "OnEnable:a", "OnEnable:b"}));
    // Objects made after the switch of the active scene belong to it.
    EXPECT_EQ(SceneManager::GetActiveScene(), start);
    SceneManager::SetActiveScene(level);
    EXPECT_EQ(GameObject::Create("made")->GetScene(), level);

    HookLog().clear();
    auto unload = SceneManager::UnloadSceneAsync(level);
    EXPECT_FALSE(unload->IsDone());
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), start);
    EXPECT_THAT(HookLog(), ::testing::IsSupersetOf({"OnDestroy:a", "OnDestroy:b"}));
}

TEST_F(Scenes, PersistentObjectsSurviveUnloadAndAreNotCounted) {
    SceneManager::LoadScene("Scenes/Start");
    Scene* level = SceneManager::LoadScene("Scenes/Level");
    SceneManager::SetActiveScene(level);
    GameObject* keep = GameObject::Create("keep");
    keep->DontDestroyOnLoad();
    Ref<GameObject> ref(keep);
    EXPECT_TRUE(keep->SurvivesSceneChanges());
    // Start and Level make 2; the place that holds the persistent object adds nothing to the
    // count.
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    SceneManager::UnloadSceneAsync(level);
    Step();
    EXPECT_TRUE(ref);
}

class Loader : public Component {
    ENGINE_COMPONENT(Loader)
public:
    std::vector<std::string> steps;
    Routine Change() {
        steps.push_back("begin");
        auto op = SceneManager::LoadSceneAsync("Scenes/Level");
        co_await Wait::For(op);
        steps.push_back("loaded " + std::to_string(SceneManager::SceneCount()));
        // Index 1 is Level, since Start was loaded first and holds index 0.
        co_await Wait::For(SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(1)));
        steps.push_back("unloaded " + std::to_string(SceneManager::SceneCount()));
    }
};

TEST_F(Scenes, RoutineAwaitsLoadAndUnload) {
    SceneManager::LoadScene("Scenes/Start");
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->GetGameObject().DontDestroyOnLoad();
    loader->StartRoutine(loader->Change());
    // The load takes two frames and the unload one, as the first test shows; the other three leave
    // room for the routine to resume after each wait.
    Step(6);
    EXPECT_THAT(loader->steps, ElementsAre("begin", "loaded 2", "unloaded 1"));
}

} // namespace
