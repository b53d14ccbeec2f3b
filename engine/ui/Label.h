#pragma once
// Label: a text graphic laid out by the text system (engine/text) in its
// rectangle: nine-way alignment, wrapping at spaces (a glyph cluster is never
// split), overflow (draw past the bottom, drop lines that do not fit, or end
// with an ellipsis), best fit (largest whole size in [minSize, maxSize] that
// fits), rich text (<b>, <size=NN%>, <color=#rrggbb>) that a label can switch
// off so tags show as written, colour emoji, and an outline and a drop shadow
// for reading over busy pictures. Sizes are UI units; the text is shaped at
// the canvas's pixel size so it stays crisp at any window size. As a layout
// element it offers its unwrapped width and its wrapped height at the current
// width. A theme text style named in `style` sets font, size, colour, outline
// and shadow where it is read (fields written after it override it); `localizationKey`, when set, replaces
// the text with the localized text when the label is enabled. Labels are no raycast target unless asked.
//
// TextService is the one TextSystem the UI uses (fonts load on first use).
#include "engine/text/Text.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine::UI {

class TextService {
public:
    /// The shared text system (created on first use, kept for the process).
    static Text::TextSystem& Get();
    static uint64_t AtlasGeneration();
};

class Label final : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT(Label)
public:
    static void Describe(Fields<Label>& f);

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const std::string& Font() const { return font; }
    void SetFont(std::string name) {
        font = std::move(name);
        LayoutChanged();
    }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) {
        fontSize = std::max(1.0f, size);
        LayoutChanged();
    }
    bool Bold() const { return bold; }
    void SetBold(bool v) {
        bold = v;
        LayoutChanged();
    }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor a) { alignment = a; }
    bool Wrap() const { return wrap; }
    void SetWrap(bool v) {
        wrap = v;
        LayoutChanged();
    }
    Text::OverflowMode Overflow() const { return overflow; }
    void SetOverflow(Text::OverflowMode m) { overflow = m; }
    bool BestFit() const { return bestFit; }
    void SetBestFit(bool on, float minSize = 10, float maxSize = 72) {
        bestFit = on;
        this->minSize = minSize;
        this->maxSize = maxSize;
    }
    bool RichText() const { return richText; }
    void SetRichText(bool v) {
        richText = v;
        LayoutChanged();
    }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float v) {
        lineSpacing = v;
        LayoutChanged();
    }
    void SetOutline(const Color& c, float width) {
        outlineColor = c;
        outlineWidth = std::max(0.0f, width);
    }
    void SetShadow(const Color& c, glm::vec2 offset) {
        shadowColor = c;
        shadowOffset = offset;
    }
    const std::string& Style() const { return style.name; }
    /// Applies a theme text style by name; false (and a log line) when the theme has none.
    bool SetStyle(const std::string& name);
    /// Applies a style without logging (template reading reports through its own context).
    bool ApplyStyle(const std::string& name);
    static constexpr const char* kStyleKind = "text style";
    const std::string& LocalizationKey() const { return localizationKey; }
    void SetLocalizationKey(std::string key);

    /// The text style handed to the text system at a pixel scale (UI units to px).
    Text::TextStyle MakeStyle(float pixelScale) const;
    /// The layout for the current rectangle (UI units, y down from the top-left of the rectangle).
    struct LaidOut {
        std::shared_ptr<const Text::TextLayout> layout; ///< in pixels at `scale`
        float scale = 1;                                ///< pixels per UI unit used
    };
    LaidOut Layout() const;
    /// The layout for a rectangle of this size (UI units).
    LaidOut LayoutFor(glm::vec2 size) const;
    /// Preferred size in UI units: width unwrapped, height wrapped at maxWidth.
    glm::vec2 PreferredSize(float maxWidth) const;
    /// Font size in UI units that is drawn (best fit's choice).
    float UsedFontSize() const;

    void Populate(DrawList& list, const DrawState& state) override;
    Rect LocalDrawBounds(const Rect& rect) const override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override { return preferred.x; }
    float PreferredHeight() const override { return preferred.y; }

    Label() { raycastTarget = false; }

protected:
    void OnGraphicEnable() override;
    void OnGraphicDisable() override;

private:
    float PixelScale() const;
    /// Marks layouts dirty when this label takes part in one (its size is asked by a group or a fitter).
    void LayoutChanged() const;

    std::string text;
    std::string localizationKey;
    StyleRef<Label> style{{}, this};
    std::string font = "DejaVu Sans";
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    Text::OverflowMode overflow = Text::OverflowMode::Overflow;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 72;
    bool richText = true;
    float lineSpacing = 1;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    Color shadowColor = Color::Clear();
    glm::vec2 shadowOffset{0, 0};

    glm::vec2 preferred{0, 0};
    // The last results, reused while text, style and size stay the same (cheaper than the text
    // system's own cache lookups, which hash the text).
    struct LayoutCache {
        std::string text;
        Text::TextStyle style;
        glm::vec2 rect{-1, -1};
        uint64_t generation = ~0ull;
        LaidOut result;
    };
    struct MeasureCache {
        std::string text;
        Text::TextStyle style;
        float width = -1;
        glm::vec2 result{0, 0};
        bool valid = false;
    };
    mutable LayoutCache layoutCache;
    mutable MeasureCache measureCache[2]; // unwrapped, wrapped
    mutable std::string boldFor, boldName;
    mutable int64_t scaleFrame = -1;
    mutable glm::ivec2 scaleScreen{0, 0};
    mutable float scaleCached = 1;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::Text::OverflowMode, {Engine::Text::OverflowMode::Overflow, "Overflow"},
                  {Engine::Text::OverflowMode::Truncate, "Truncate"},
                  {Engine::Text::OverflowMode::Ellipsis, "Ellipsis"});
