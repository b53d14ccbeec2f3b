// Rich text and label layout: any bytes as UTF-8 with markup, laid out in a few styles and rectangles.
#include "FuzzSupport.h"

#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "engine/text/Utf8.h"

#include <limits>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    static auto* text = new Engine::Text::TextSystem();
    if (size < 2) return 0;
    // The first two bytes choose the style and the rectangle; the rest is the label's text.
    const uint8_t a = data[0], b = data[1];
    const std::string_view body = Fuzz::Text(data + 2, size - 2);
    Engine::Text::ParseRichText(Engine::Text::DecodeUtf8(body), (a & 1) != 0);
    Engine::Text::TextStyle style;
    style.Size = 6.0f + static_cast<float>(b % 90);
    style.RichText = (a & 1) != 0;
    style.Wrap = (a & 2) != 0;
    style.BestFit = (a & 4) != 0;
    style.MinSize = 8;
    style.MaxSize = 60;
    style.Overflow = static_cast<Engine::Text::OverflowMode>((a >> 3) % 3);
    style.HAlign = static_cast<Engine::Text::HorizontalAlign>((a >> 5) % 3);
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec2 rect =
        (a & 0x80) ? glm::vec2(inf, inf) : glm::vec2(20.0f + b * 3.0f, 10.0f + (b % 16) * 8.0f);
    auto layout = text->Layout(body, style, rect);
    if (!layout) __builtin_trap();
    return 0;
}
