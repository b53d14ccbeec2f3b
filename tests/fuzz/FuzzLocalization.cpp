// Localization tables: a table from any text, its keys looked up, the text used as a pattern.
#include "FuzzSupport.h"

#include "engine/localization/Localization.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    using Engine::Localization;
    const std::string_view text = Fuzz::Text(data, size);
    Localization::Clear();
    Localization::LoadTable("English", text, "fuzz.json");
    Localization::SetLanguage("English");
    for (const char* key : {"gameplay_level", "level_title_01", "", "{0}"})
        (void)Localization::Get(key);
    const std::array<std::string, 3> args{"1", std::string(text.substr(0, 16)), "{1}"};
    (void)Localization::Format(text, args);
    return 0;
}
