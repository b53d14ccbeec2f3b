/*
 * Builds small object trees, steps the world and compares the exact order of the hooks that
 * Recorder components write to one shared log. Since ElementsAre matches the whole log, a missing,
 * extra or misplaced hook fails the test; the log is therefore cleared whenever earlier entries
 * should not count. Other tests hold handles across destruction, and check transforms against
 * poses worked out by hand or rebuilt from the local values. Destroy takes effect at the end of a
 * step, DestroyImmediate at once, and many expectations depend on that difference.
 */
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

using namespace Engine;
using ::testing::ElementsAre;
using Testing::HookLog;
using Testing::Recorder;

namespace {

class Lifecycle : public Testing::EngineTest {
protected:
    // The log is shared by all tests in the process, so entries left by an earlier one must be
    // dropped first.
    void SetUp() override {
        EngineTest::SetUp();
        HookLog().clear();
    }

    // Parses a template and reports any error in it. It uses EXPECT because ASSERT returns without
    // a value and so cannot be used in a function that returns one.
    std::shared_ptr<Template> Make(const std::string& json) {
        auto t = Template::FromJson(Json::parse(json), "test.json");
        EXPECT_EQ(t->ErrorCount(), 0);
        return t;
    }

    static const char* kTree;
};

// The root's buddy names Child, which tests that references are resolved within the copy. Sleeper
// starts inactive, so its hooks must stay out of the log until it is activated.
const char* Lifecycle::kTree = R"({
  "name": "Root",
  "components": [{"type": "Recorder", "label": "root", "buddy": "Child"}],
  "children": [
    {"name": "Child", "components": [{"type": "Recorder", "label": "child"}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "Recorder", "label": "sleeper"}]}
  ]
})";

TEST_F(Lifecycle, EveryAwakeBeforeAnyEnableThenStartBeforeFirstUpdate) {
    // No Step comes before the first check: Awake and OnEnable run inside Instantiate, while Start
    // and Update wait for the next frame.
    GameObject* root = Instantiate(Make(kTree));
    ASSERT_NE(root, nullptr);
    // The inactive child waits for its first activation.
    EXPECT_THAT(HookLog(), ElementsAre("Awake:root", "Awake:child", "OnEnable:root", "OnEnable:child"));
    HookLog().clear();
    Step();
    EXPECT_THAT(HookLog(), ElementsAre("Start:root", "Start:child", "Update:root", "Update:child"));
    HookLog().clear();

    root->Find("Sleeper")->SetActive(true);
    EXPECT_THAT(HookLog(), ElementsAre("Awake:sleeper", "OnEnable:sleeper"));
    // References inside the template point at the new copy's objects.
    auto* rec = root->GetComponent<Recorder>();
    ASSERT_TRUE(rec->buddy);
    EXPECT_EQ(&rec->buddy->GetGameObject(), root->Find("Child"));
}

TEST_F(Lifecycle, DestroyedBeforeFirstFrameNeverStarts) {
    GameObject* root = Instantiate(Make(kTree));
    // Only marks the tree; the step then ends it. The log is not cleared here, so it shows the
    // whole life of both components with no Start or Update in it.
    Destroy(root);
    Step();
    EXPECT_THAT(HookLog(),
                ElementsAre("Awake:root", "Awake:child", "OnEnable:root", "OnEnable:child", "OnDisable:root",
                            "OnDisable:child", "OnDestroy:root", "OnDestroy:child"));
    EXPECT_EQ(World::Get().LiveObjectCount(), 0);
}

TEST_F(Lifecycle, DisableAndEnableRunHooksOnceEach) {
    GameObject* root = Instantiate(Make(kTree));
    Step();
    HookLog().clear();
    root->SetActive(false);
    // The repeated call must add nothing, and the step while inactive must give no Update.
    // Activating again brings OnEnable but no second Awake.
    root->SetActive(false);
    Step();
    root->SetActive(true);
    EXPECT_THAT(HookLog(),
                ElementsAre("OnDisable:root", "OnDisable:child", "OnEnable:root", "OnEnable:child"));
    HookLog().clear();
    auto* rec = root->GetComponent<Recorder>();
    // Disables one component, not its object, so the child stays active and goes on updating.
    rec->SetEnabled(false);
    Step();
    EXPECT_THAT(HookLog(), ElementsAre("OnDisable:root", "Update:child"));
}

TEST_F(Lifecycle, DestroyingWhileAListIsWalkedIsSafe) {
    // Each updater destroys the next one at once and the one after at the end of the frame.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject* o = GameObject::Create("o" + std::to_string(i));
        auto* r = o->AddComponent<Recorder>();
        r->label = std::to_string(i);
        objects.push_back(o);
    }
    // Lets all six objects pass Start first, so that the next step logs only updates and what the
    // callback causes.
    Step();
    HookLog().clear();
    // The callback and the final checks go through handles because raw pointers to objects 1 and 2
    // would dangle once those are destroyed.
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    // Runs inside object 0's Update, while the update list is being walked. The new object's label
    // is assigned only after AddComponent has already run Awake and OnEnable, which is why those
    // two entries carry no name.
    objects[0]->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        DestroyImmediate(refs[1].Get());
        Destroy(refs[2].Get());
        GameObject::Create("late")->AddComponent<Recorder>()->label = "late";
    };
    Step();
    // 1 is gone at once; 2 is skipped once it is marked; the new one waits for its start.
    EXPECT_THAT(HookLog(), ElementsAre("Update:0", "OnDisable:1", "OnDestroy:1", "Awake:", "OnEnable:",
                                       "Update:3", "Update:4", "Update:5", "OnDisable:2", "OnDestroy:2"));
    EXPECT_FALSE(refs[1]);
    EXPECT_FALSE(refs[2]);
}

TEST_F(Lifecycle, HandlesGoStaleAndNeverResolveToANewerObject) {
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>();
    Ref<GameObject> ref(a);
    Ref<Recorder> recRef(rec);
    Destroy(a);
    EXPECT_TRUE(ref); // alive until the end of the frame
    EXPECT_TRUE(a->IsDestroying());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    // The freed slots are reused by new objects; the old handles stay empty.
    for (int i = 0; i < 8; ++i)
        GameObject::Create("b" + std::to_string(i));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(recRef.Get(), nullptr);
}

TEST_F(Lifecycle, ParentingKeepsTheWorldPoseAndSiblingOrder) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale(glm::vec3(2));
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetPosition({12, 4, 0});
    // By default the world pose is kept and the local one recomputed: the parent sits at x = 10
    // with scale 2, so world x = 12 becomes local (12 - 10) / 2 = 1.
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_NEAR(child->GetTransform().Position().x, 12, 1e-5);
    EXPECT_NEAR(child->GetTransform().Position().y, 4, 1e-5);
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 1, 1e-5);

    GameObject* second = GameObject::Create("second", &parent->GetTransform());
    // Both children were appended in order; moving the second to the front pushes the first to
    // index 1.
    second->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent->GetTransform().GetChild(0), &second->GetTransform());
    EXPECT_EQ(child->GetTransform().GetSiblingIndex(), 1);

    // Deactivating the parent deactivates the child in the hierarchy only.
    auto* rec = child->AddComponent<Recorder>();
    // The child's own flag stays true while its place in the hierarchy makes it inactive. The
    // search below skips such objects unless its argument is true.
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(rec->IsActiveAndEnabled());
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(child->GetComponentInParent<Transform>(), &child->GetTransform());
}

// World poses are cached: every read after a change anywhere up the chain (or a reparent) gives what
// the chain of local poses gives, never a stale value.
TEST_F(Lifecycle, CachedWorldPosesFollowEveryChangeUpTheChain) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    GameObject* c = GameObject::Create("c", &b->GetTransform());
    GameObject* other = GameObject::Create("other");
    Transform& ta = a->GetTransform();
    Transform& tb = b->GetTransform();
    Transform& tc = c->GetTransform();
    tb.SetLocalPosition({0, 1, 0});
    tc.SetLocalPosition({0, 0, 2});
    other->GetTransform().SetLocalEulerAngles({0, 0, 90});
    other->GetTransform().SetLocalScale(glm::vec3(3));

    // Rebuilds c's world pose from local values alone and compares it with what the transform
    // reports. Reading the pose also fills the cache, so each later change is tested against a
    // cache that was in use.
    auto expectChain = [&](const char* step) {
        SCOPED_TRACE(step);
        glm::quat r(1, 0, 0, 0);
        glm::vec3 s(1);
        glm::mat4 m(1);
        std::vector<const Transform*> chain;
        // Walks from c up to the root and inserts at the front, so that the products below are
        // taken from the root down. Following Parent() keeps this right after the reparenting too.
        for (const Transform* t = &tc; t; t = t->Parent())
            chain.insert(chain.begin(), t);
        for (const Transform* t : chain) {
            r = r * t->LocalRotation();
            // World scale is expected as the plain product of the local scales per axis, without
            // regard to rotation; the position comes from the full matrices, where rotation does
            // count.
            s = s * t->LocalScale();
            m = m * glm::translate(glm::mat4(1), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                glm::scale(glm::mat4(1), t->LocalScale());
        }
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(tc.Rotation(), glm::normalize(r))), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(tc.LossyScale() - s), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(tc.Position() - glm::vec3(m[3])), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(tc.Forward() - glm::normalize(r) * glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    };
    expectChain("first read");
    ta.SetLocalEulerAngles({0, 90, 0});
    expectChain("the root turned");
    tb.SetLocalScale({1, 2, 1});
    tb.Rotate({30, 0, 0});
    expectChain("the middle scaled and turned");
    (void)tb.Rotation(); // the middle is fresh again while the root moves next
    // b was just read and c was not, so the change at the root has to reach c past a parent whose
    // own cache was refreshed in between.
    ta.SetLocalPose({5, 0, 0}, Transform::EulerToQuat({10, 20, 30}), glm::vec3(0.5f));
    expectChain("the root set whole");
    // With false the local pose is kept, so b and c jump to a new world pose under the turned and
    // scaled parent. The cached values of both must be dropped although no local value changed.
    tb.SetParent(&other->GetTransform(), false);
    expectChain("the middle moved under another parent");
    other->GetTransform().SetRotation(Transform::EulerToQuat({0, 45, 0}));
    expectChain("the new parent turned");
}

TEST_F(Lifecycle, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 10}, {350, 120, 270}, {10, 200, 5}};
    for (glm::vec3 e : cases) {
        glm::quat q = Transform::EulerToQuat(e);
        // Compares rotations and not angles, since different Euler triples can describe the same
        // rotation and the way back may return another one than it was given.
        glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
    }
    // A yaw of 90 degrees turns forward (+Z) to the right (+X); a pitch of 90 looks down.
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(o->GetTransform().Forward().x, 1, 1e-5);
    o->GetTransform().SetLocalEulerAngles({90, 0, 0});
    EXPECT_NEAR(o->GetTransform().Forward().y, -1, 1e-5);
}

TEST_F(Lifecycle, IdleComponentsLeaveTheUpdateList) {
    for (int i = 0; i < 100; ++i)
        GameObject::Create("idle")->AddComponent<Testing::Idle>();
    Step(2);
    GameObject* o = GameObject::Create("busy");
    o->AddComponent<Recorder>()->label = "busy";
    // Drops the Awake and OnEnable of the busy object, so the log holds only what the next step
    // runs.
    HookLog().clear();
    Step();
    EXPECT_THAT(HookLog(), ElementsAre("Start:busy", "Update:busy"));
}

} // namespace
