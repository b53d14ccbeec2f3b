// Sound recipes: any text parsed; the short ones are also rendered.
#include "FuzzSupport.h"

#include "engine/audio/Synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    auto recipe = Engine::Audio::Synth::ParseRecipeText(Fuzz::Text(data, size), "fuzz.json");
    // Rendering is linear in the length; a second of sound keeps the runs quick.
    if (recipe && recipe->Length <= 1.0 && recipe->Notes.size() <= 64)
        Engine::Audio::Synth::Render(*recipe, "fuzz");
    return 0;
}
