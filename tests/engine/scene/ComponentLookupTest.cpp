// Lookups by type remember per component class what the run-time type check answered; the answers must
// stay those of dynamic_cast for every class, including interfaces that sit at an offset inside it.
#include "support/EngineTest.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct IFirst {
    virtual ~IFirst() = default;
    virtual int First() const = 0;
};
struct ISecond {
    virtual ~ISecond() = default;
    virtual int Second() const = 0;
};

class Plain : public Component {
    ENGINE_COMPONENT(Plain)
};
// Both interfaces, the second one after the first: it lives at an offset inside the object.
class Both : public Component, public IFirst, public ISecond {
    ENGINE_COMPONENT(Both)
public:
    int First() const override { return 1; }
    int Second() const override { return 2; }
};
class OnlySecond : public Component, public ISecond {
    ENGINE_COMPONENT(OnlySecond)
public:
    int Second() const override { return 20; }
};
class Derived : public Both {
    ENGINE_COMPONENT(Derived)
public:
    int Second() const override { return 22; }
};
class Sealed final : public Plain {
    ENGINE_COMPONENT(Sealed)
};

using LookupTest = Testing::EngineTest;

TEST_F(LookupTest, EveryLookupAnswersAsTheRuntimeTypeCheckDoes) {
    GameObject* o = GameObject::Create("Holder");
    Component* parts[] = {o->AddComponent<Plain>(), o->AddComponent<Both>(), o->AddComponent<OnlySecond>(),
                          o->AddComponent<Derived>(), o->AddComponent<Sealed>()};
    // Twice: the first round asks the type system, the second reads the remembered answers.
    for (int round = 0; round < 2; ++round)
        for (Component* c : parts) {
            SCOPED_TRACE(c->GetComponentType().name);
            EXPECT_EQ(ComponentAs<IFirst>(c), dynamic_cast<IFirst*>(c));
            EXPECT_EQ(ComponentAs<ISecond>(c), dynamic_cast<ISecond*>(c));
            EXPECT_EQ(ComponentAs<const ISecond>(c), dynamic_cast<const ISecond*>(c));
            EXPECT_EQ(ComponentAs<Both>(c), dynamic_cast<Both*>(c));
            EXPECT_EQ(ComponentAs<Plain>(c), dynamic_cast<Plain*>(c));
            EXPECT_EQ(ComponentAs<Sealed>(c), dynamic_cast<Sealed*>(c));
            if (ISecond* s = ComponentAs<ISecond>(c)) {
                EXPECT_EQ(s->Second(), dynamic_cast<ISecond*>(c)->Second());
            }
        }
    // In hierarchy order, and never one that is being destroyed.
    EXPECT_EQ(o->GetComponent<ISecond>()->Second(), 2);
    EXPECT_EQ(o->GetComponent<Plain>(), parts[0]);
    std::vector<ISecond*> seconds;
    o->GetComponents(seconds);
    ASSERT_EQ(seconds.size(), 3u);
    EXPECT_EQ(seconds[2]->Second(), 22);
    Destroy(parts[1]);
    EXPECT_EQ(o->GetComponent<ISecond>()->Second(), 20);
    Destroy(o);
    EXPECT_EQ(o->GetComponent<Plain>(), nullptr);
}

} // namespace
