// Level drawings: any text through the level builder's reader; a drawing it accepts must give level
// files that read back as JSON.
#include "FuzzSupport.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "game/gameplay/LevelLayout.h"
#include "game/gameplay/LevelsParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    using namespace Orvane::Levels;
    static Engine::Asset<LevelEditorParameters> kinds =
        Engine::Resources::Load<LevelEditorParameters>("Parameters/LevelEditorParameters");
    if (!kinds) __builtin_trap();
    const LayoutResult result = LevelLayouts::Parse(Fuzz::Text(data, size), "fuzz.txt", *kinds);
    if (result.layout.has_value() != result.errors.empty()) __builtin_trap();
    if (!result.layout) return 0;
    for (const std::string& json :
         {LevelLayouts::TemplateJson(*result.layout, "Fuzz"),
          LevelLayouts::ConfigJson(*result.layout, "Levels/Fuzz"), LevelLayouts::ListJson({"Levels/Fuzz"})})
        if (!Engine::ParseJson(json, "fuzz output")) __builtin_trap();
    return 0;
}
