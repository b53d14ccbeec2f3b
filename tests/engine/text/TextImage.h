#pragma once
// Test helper: draws laid-out text onto an RGBA8 image on the CPU, the way the
// renderer's text shader does (bilinear atlas sample * quad colour, "over"
// blending in straight alpha), so tests can inspect pixels and write a PNG.
#include "engine/text/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TextTest {

struct Image {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;

    Image(int w, int h, glm::vec4 background);
    glm::vec4 At(int x, int y) const;
    /// Draws every quad of layout, offset by origin px.
    void Draw(const Engine::Text::TextLayout& layout, const Engine::Text::GlyphAtlas& atlas,
              glm::vec2 origin);
    /// Fills a rectangle outline (to show label boxes in the sample).
    void Frame(glm::vec2 origin, glm::vec2 size, glm::vec4 color);
    bool WritePng(const std::string& path) const;
};

} // namespace TextTest
