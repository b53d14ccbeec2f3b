#pragma once
// Fonts of the text system. A font is known by a registry name ("DejaVu Sans",
// "DejaVu Sans Bold", "Noto Color Emoji") and found through fontconfig by
// family, weight and colour, never by a file path. When fontconfig has no such
// family, the registry logs it and uses what fontconfig offers instead (a
// letter font), or leaves the name unresolved (the emoji font: emoji then show
// as the letter font's missing-glyph box). Shaping works in font units through
// a HarfBuzz font over the FreeType face (hb-ft), so one shaping result serves
// every pixel size; glyph images are rasterised by FreeType on demand.
// Colour bitmap fonts (CBDT, one strike) are drawn from their strike and scaled
// to the wanted size. Single-threaded: use from the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace Engine::Text {

using FontId = int16_t;
inline constexpr FontId NoFont = -1;

/// Vertical metrics in em (multiply by the size in px); Descender is positive below the baseline.
struct FontMetrics {
    float Ascender = 0.8f;
    float Descender = 0.2f;
    float LineGap = 0;
    float LineHeight() const { return Ascender + Descender + LineGap; }
};

/// One rasterised glyph: straight-alpha RGBA8 rows, top row first.
/// Grey glyphs are white with coverage in alpha, so they can be tinted.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int BearingX = 0; ///< px from the pen position to the left edge
    int BearingY = 0; ///< px from the baseline up to the top edge
    bool Color = false;
    std::vector<uint8_t> Rgba;
};

/// What fontconfig is asked for.
struct FontQuery {
    std::string Family;
    bool Bold = false;
    bool Color = false;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Family() const { return family; }
    const std::string& File() const { return file; }
    /// True for colour bitmap fonts (emoji): their glyphs are never tinted.
    bool IsColor() const { return color; }
    const FontMetrics& Metrics() const { return metrics; }
    /// HarfBuzz font whose scale is UnitsPerEm (positions come out in font units).
    hb_font_t* HbFont() const { return hbFont; }
    int UnitsPerEm() const { return unitsPerEm; }
    /// Glyph id of a code point (with an optional variation selector), 0 when missing.
    uint32_t GlyphFor(char32_t codepoint, char32_t variationSelector = 0) const;
    /// Horizontal advance of a glyph in em.
    float AdvanceOf(uint32_t glyph) const;
    /// Rasterises a glyph at pxPerEm (1..512); false when FreeType cannot draw it.
    bool Rasterize(uint32_t glyph, int pxPerEm, GlyphBitmap& out) const;

private:
    friend class FontRegistry;
    Font() = default;
    // A glyph image before scaling: premultiplied RGBA8, bearings in px.
    struct Image {
        int width = 0, height = 0, left = 0, top = 0;
        bool color = false;
        std::vector<uint8_t> rgba;
    };
    bool Load(uint32_t glyph, int flags, Image& out) const;
    const Image* StrikeImage(uint32_t glyph) const;

    std::string family;
    std::string file;
    int faceIndex = 0;
    FT_FaceRec_* face = nullptr;
    hb_font_t* hbFont = nullptr;
    int unitsPerEm = 1000;
    bool color = false;
    bool scalable = true;
    int strikePx = 0;          // colour bitmap fonts: ppem of the selected strike
    mutable int currentPx = 0; // last size set on the face
    // Bitmap fonts: decoded strike images (decoding a PNG strike costs far more
    // than scaling it), so each further size of an emoji is cheap.
    mutable std::unordered_map<uint32_t, Image> strikeImages;
    FontMetrics metrics;
};

class FontRegistry {
public:
    /// Starts FreeType and resolves "DejaVu Sans", "DejaVu Sans Bold" and "Noto Color Emoji".
    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    /// Adds a font name resolved through fontconfig; returns its id, or NoFont when nothing usable exists.
    FontId Register(const std::string& name, const FontQuery& query);
    /// Declares boldName as the face <b> switches name to.
    void SetBold(const std::string& name, const std::string& boldName);
    /// Id of a registered name, NoFont when unknown or unresolved.
    FontId Find(std::string_view name) const;
    /// The font of an id, nullptr for NoFont or an unknown id.
    const Font* Get(FontId id) const;
    /// The bold face of a font (the font itself when it has none).
    FontId BoldOf(FontId id) const;
    /// The letter font used when a name is unknown ("DejaVu Sans" or its stand-in).
    FontId Default() const { return defaultFont; }
    /// The colour emoji font, NoFont when the system has none.
    FontId Emoji() const { return emojiFont; }
    /// Chooses the font that draws emoji; NoFont turns colour emoji off (letter fonts or boxes instead).
    /// Cached shaping results keep the old choice until TextSystem::ClearCaches().
    void SetEmoji(FontId id) { emojiFont = Get(id) ? id : NoFont; }
    int FontCount() const { return static_cast<int>(fonts.size()); }

private:
    struct Entry {
        std::string name;
        FontId id = NoFont;
        std::string boldName;
    };
    FontId Open(const std::string& file, int index, const std::string& family, bool wantColor);

    FT_LibraryRec_* library = nullptr;
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<Entry> entries;
    FontId defaultFont = NoFont;
    FontId emojiFont = NoFont;
};

} // namespace Engine::Text
