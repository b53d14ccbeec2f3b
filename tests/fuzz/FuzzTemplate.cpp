// Templates and level files: any text as a template, built into a live object tree, run for a frame
// and destroyed; and the same text read as a level's configuration.
#include "FuzzSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/Statics.h"
#include "game/gameplay/LevelsParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartEngine();
    const std::string_view text = Fuzz::Text(data, size);
    auto json = Engine::ParseJson(text, "fuzz.json");
    if (!json) return 0;

    Orvane::Levels::LevelConfig config;
    Engine::ReadContext ctx("fuzz.json");
    Engine::ReadValue(*json, config, ctx);

    auto t = Engine::Template::FromJson(*json, "fuzz.json");
    if (!t->IsScene()) {
        if (Engine::GameObject* root = Engine::Instantiate(t)) {
            Fuzz::Frame();
            Engine::DestroyImmediate(root);
        }
    }
    Fuzz::Frame();
    if (Engine::World::Get().LiveObjectCount() > 0) {
        // Whatever the components made on their own (effects, bars) goes too, so runs do not pile up.
        Engine::World::Get().Clear();
        Orvane::Statics::ResetAll();
    }
    return 0;
}
