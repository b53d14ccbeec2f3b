#pragma once
// A component that writes each hook it receives into a shared log.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing {

std::vector<std::string>& HookLog();

class Recorder : public Engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label;
    Engine::Ref<Recorder> buddy;
    int hits = 0; // run-time only
    std::function<void(Recorder&)> onUpdate;

    static void Describe(Engine::Fields<Recorder>& f) { f.Field("label", &Recorder::label).Field("buddy", &Recorder::buddy); }

    void Awake() override { HookLog().push_back("Awake:" + label); }
    void OnEnable() override { HookLog().push_back("OnEnable:" + label); }
    void Start() override { HookLog().push_back("Start:" + label); }
    void Update() override {
        HookLog().push_back("Update:" + label);
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { HookLog().push_back("OnDisable:" + label); }
    void OnDestroy() override { HookLog().push_back("OnDestroy:" + label); }
};

/// A component with no hooks at all.
class Idle : public Engine::Component {
    ENGINE_COMPONENT(Idle)
};

} // namespace Testing
