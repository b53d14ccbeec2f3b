#pragma once
// The visual theme of every screen: one file, assets/UI/Theme.json, holding
//   "palette":   named colours ("#rrggbb" or "#rrggbbaa"),
//   "fontSizes": named sizes in UI units (title, heading, body, caption, number...),
//   "panels":    rounded-panel styles (colour, gradient, radius, border, shadow),
//   "buttons":   button styles (a panel style plus the text style of its label
//                and the scale while pressed),
//   "texts":     label styles (font, bold, size, colour, outline, shadow).
// Colours anywhere in the theme are "#hex" or a palette name; sizes are numbers
// or fontSizes names. Components name styles (Image.style, Label.style) and
// palette colours (Graphic.colorName) instead of raw numbers. A bad entry is
// reported with the file and JSON path and falls back to its default; a missing
// theme file gives an empty theme (every lookup fails and says so once).
#include "engine/core/Color.h"
#include "engine/scene/Resources.h"

#include <glm/vec2.hpp>

#include <map>
#include <optional>
#include <string>

namespace Engine::UI {

struct ShadowStyle {
    Color color = Color::Clear();
    float blur = 0;
    glm::vec2 offset{0, 0};
    float spread = 0;
};

struct PanelStyle {
    Color color = Color::White();
    bool gradient = false;
    Color gradientColor = Color::White(); ///< top edge
    float radius = 0;
    float borderWidth = 0;
    Color borderColor = Color::Clear();
    ShadowStyle shadow;
};

struct ButtonStyle {
    PanelStyle panel;
    std::string textStyle; ///< the label style of the button's text
    float pressedScale = 0.95f;
};

struct TextStyleDef {
    std::string font = "DejaVu Sans";
    bool bold = false;
    float size = 40;
    Color color = Color::White();
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    Color shadowColor = Color::Clear();
    glm::vec2 shadowOffset{0, 0};
};

class Theme {
public:
    std::map<std::string, Color> palette;
    std::map<std::string, float> fontSizes;
    std::map<std::string, PanelStyle> panels;
    std::map<std::string, ButtonStyle> buttons;
    std::map<std::string, TextStyleDef> texts;

    /// A panel style, or a button style's panel, by name.
    const PanelStyle* FindPanel(const std::string& name) const;
    const ButtonStyle* FindButton(const std::string& name) const;
    const TextStyleDef* FindText(const std::string& name) const;
    std::optional<Color> FindColor(const std::string& name) const;
    std::optional<float> FindFontSize(const std::string& name) const;

    /// Reads a theme document; problems are reported through ctx and keep defaults.
    static std::shared_ptr<Theme> FromJson(const Json& j, ReadContext& ctx);
    /// The theme at "UI/Theme" (an empty one when the file is missing).
    static const Theme& Current();
};

/// A style name on a component. Reading it applies the style at once, so in a
/// template the fields written after "style" override it and those before it
/// are replaced by it. An unknown name is reported with the file and field.
template <class Owner> struct StyleRef {
    std::string name;
    Owner* owner = nullptr;
};

} // namespace Engine::UI

namespace Engine {
template <class Owner> struct Serializer<UI::StyleRef<Owner>> {
    static void Read(const Json& j, UI::StyleRef<Owner>& out, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Error(std::string("expected a style name, found ") + std::string(JsonKindName(j)));
            return;
        }
        out.name = j.get<std::string>();
        if (out.name.empty() || !out.owner) return;
        if (!out.owner->ApplyStyle(out.name))
            ctx.Error("the theme has no " + std::string(Owner::kStyleKind) + " \"" + out.name + "\"");
    }
    static Json Write(const UI::StyleRef<Owner>& v, WriteContext&) { return v.name; }
};

template <> struct ResourceLoader<UI::Theme> {
    static std::shared_ptr<UI::Theme> Load(const std::filesystem::path& fileWithoutExtension,
                                           const std::string& path);
};
} // namespace Engine
