#pragma once
// FALLBACK ONLY: a tiny built-in font of digits and the number-abbreviation marks ("0123456789.-+KMB"),
// drawn from rounded strokes into an atlas, so that labels can be seen in tests and bring-up before the
// real text system (engine/text, FreeType + HarfBuzz) feeds SubmitGlyphs. Game labels must not use it.
// Glyphs are white with a dark rim baked in, so a tint colours the fill and the rim keeps them readable.
// Pure CPU: the atlas uploads itself when the renderer first draws it.
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string_view>
#include <vector>

namespace Engine::Render {

class FallbackDigitFont {
public:
    static constexpr std::string_view Characters = "0123456789.-+KMB";

    FallbackDigitFont();
    AtlasTexture& Atlas() { return atlas; }
    /// Quads for `text` centred on the origin of the label plane, digits `height` world units tall.
    /// Characters the font lacks are skipped.
    std::vector<GlyphQuad> Layout(std::string_view text, float height, const glm::vec4& color) const;

private:
    AtlasTexture atlas;
};

} // namespace Engine::Render
