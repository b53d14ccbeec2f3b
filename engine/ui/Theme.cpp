/*
 * Reads a JSON theme into named colours, font sizes and panel, button and text styles, and looks
 * them up by name. The resource loader gets the JSON and FromJson runs a Reader over it, which
 * writes straight into the Theme. Colours and sizes are read before the styles, because styles
 * name them and the names are resolved to values while reading. Problems go to the shared
 * ReadContext and reading carries on, so one bad entry does not cost the rest of the theme.
 * Theme::Current then gives the rest of the UI the theme in use.
 */
#include "engine/ui/Theme.h"

#include "engine/core/Log.h"

namespace Engine::UI {
namespace {

// JSON has no comments, so keys with these prefixes serve as notes and are skipped without an
// error. A palette colour or style therefore can't have such a name.
bool IsComment(const std::string& key) {
    return key.starts_with("_") || key.starts_with("//");
}

// Keeps references to the theme and the context, so both must outlive it. The Read functions look
// names up in the theme being filled, which makes the order in Document matter.
class Reader {
public:
    Reader(Theme& t, ReadContext& c) : theme(t), ctx(c) {}

    // Takes a "#" hex string, a palette name, or any other JSON form that ReadValue accepts for a
    // colour. Callers pass the field's current value as the fallback, so a bad string reports an
    // error and leaves the field as it was.
    Color ReadColor(const Json& j, Color fallback) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s.starts_with("#")) {
                if (auto c = Color::FromHex(s)) return *c;
                ctx.Error("\"" + s + "\" is not a colour");
                return fallback;
            }
            if (auto it = theme.palette.find(s); it != theme.palette.end()) return it->second;
            ctx.Error("no palette colour \"" + s + "\"");
            return fallback;
        }
        Color c = fallback;
        ReadValue(j, c, ctx);
        return c;
    }

    // A string is looked up in fontSizes and anything else is read as a number. An unknown name
    // gives the fallback.
    float ReadSize(const Json& j, float fallback) {
        if (j.is_string()) {
            if (auto it = theme.fontSizes.find(j.get<std::string>()); it != theme.fontSizes.end())
                return it->second;
            ctx.Error("no font size \"" + j.get<std::string>() + "\"");
            return fallback;
        }
        float v = fallback;
        ReadValue(j, v, ctx);
        return v;
    }

    // Walks an object and passes each key that is not a note to perKey, which returns false for a
    // key it does not know. The ReadScope is still open at that point, so the error belongs to
    // that key, and the loop goes on with the next one.
    template <class F> void Object(const Json& j, F&& perKey) {
        if (!j.is_object()) {
            ctx.Error(std::string("expected an object, found ") + std::string(JsonKindName(j)));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsComment(it.key())) continue;
            ReadScope s(ctx, it.key());
            if (!perKey(it.key(), it.value())) ctx.Error("unknown key");
        }
    }

    // Only the keys present are written; the others keep the value already in out.
    void Shadow(const Json& j, ShadowStyle& out) {
        Object(j, [&](const std::string& k, const Json& v) {
            if (k == "color")
                out.color = ReadColor(v, out.color);
            else if (k == "blur")
                ReadValue(v, out.blur, ctx);
            else if (k == "offset")
                ReadValue(v, out.offset, ctx);
            else if (k == "spread")
                ReadValue(v, out.spread, ctx);
            else
                return false;
            return true;
        });
    }

    // Handles one key of a panel and returns false if it is not a panel key. Panels and buttons
    // share it, so a key added here works in both.
    bool PanelKey(const std::string& k, const Json& v, PanelStyle& out) {
        if (k == "color")
            out.color = ReadColor(v, out.color);
        else if (k == "gradient") {
            // The key's presence turns the gradient on, even if its colour then fails to resolve
            // and the default is kept.
            out.gradient = true;
            out.gradientColor = ReadColor(v, out.gradientColor);
        } else if (k == "radius")
            ReadValue(v, out.radius, ctx);
        else if (k == "border")
            ReadValue(v, out.borderWidth, ctx);
        else if (k == "borderColor")
            out.borderColor = ReadColor(v, out.borderColor);
        else if (k == "shadow")
            Shadow(v, out.shadow);
        else
            return false;
        return true;
    }

    // Like Shadow, overwrites only what the JSON gives. The nested outline and shadow objects
    // report their own unknown keys, so the outer callback still returns true for them.
    void Text(const Json& j, TextStyleDef& out) {
        Object(j, [&](const std::string& k, const Json& v) {
            if (k == "font")
                ReadValue(v, out.font, ctx);
            else if (k == "bold")
                ReadValue(v, out.bold, ctx);
            else if (k == "size")
                out.size = ReadSize(v, out.size);
            else if (k == "color")
                out.color = ReadColor(v, out.color);
            else if (k == "outline") {
                Object(v, [&](const std::string& k2, const Json& v2) {
                    if (k2 == "color")
                        out.outlineColor = ReadColor(v2, out.outlineColor);
                    else if (k2 == "width")
                        ReadValue(v2, out.outlineWidth, ctx);
                    else
                        return false;
                    return true;
                });
            } else if (k == "shadow") {
                Object(v, [&](const std::string& k2, const Json& v2) {
                    if (k2 == "color")
                        out.shadowColor = ReadColor(v2, out.shadowColor);
                    else if (k2 == "offset")
                        ReadValue(v2, out.shadowOffset, ctx);
                    else
                        return false;
                    return true;
                });
            } else
                return false;
            return true;
        });
    }

    void Document(const Json& j) {
        if (!j.is_object()) {
            ctx.Error("a theme must be a JSON object");
            return;
        }
        // Palette and sizes first: every other section refers to them.
        if (auto it = j.find("palette"); it != j.end()) {
            ReadScope s(ctx, "palette");
            Object(*it, [&](const std::string& k, const Json& v) {
                Color c = Color::White();
                // A string without "#" names another palette entry, which must have been read
                // already; which entries qualify depends on the order in which Json iterates. An
                // unknown name reports an error and this entry becomes white.
                if (v.is_string() && !v.get_ref<const std::string&>().starts_with("#"))
                    c = ReadColor(v, c);
                else
                    ReadValue(v, c, ctx);
                theme.palette[k] = c;
                return true;
            });
        }
        if (auto it = j.find("fontSizes"); it != j.end()) {
            ReadScope s(ctx, "fontSizes");
            Object(*it, [&](const std::string& k, const Json& v) {
                float f = 40;
                ReadValue(v, f, ctx);
                theme.fontSizes[k] = f;
                return true;
            });
        }
        // The two sections read above are skipped here, otherwise they would be reported as
        // unknown keys.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "palette" || key == "fontSizes" || IsComment(key)) continue;
            ReadScope s(ctx, key);
            if (key == "panels") {
                Object(it.value(), [&](const std::string& name, const Json& v) {
                    // Each entry starts from a fresh default style, so nothing carries over from
                    // the entry before it.
                    PanelStyle p;
                    Object(v, [&](const std::string& k, const Json& x) { return PanelKey(k, x, p); });
                    theme.panels[name] = p;
                    return true;
                });
            } else if (key == "buttons") {
                Object(it.value(), [&](const std::string& name, const Json& v) {
                    ButtonStyle b;
                    // The button's own keys are tried first and the rest go to PanelKey. Its false
                    // passes through to Object, which reports the key.
                    Object(v, [&](const std::string& k, const Json& x) {
                        if (k == "text")
                            ReadValue(x, b.textStyle, ctx);
                        else if (k == "pressedScale")
                            ReadValue(x, b.pressedScale, ctx);
                        else
                            return PanelKey(k, x, b.panel);
                        return true;
                    });
                    theme.buttons[name] = b;
                    return true;
                });
            } else if (key == "texts") {
                Object(it.value(), [&](const std::string& name, const Json& v) {
                    TextStyleDef t;
                    Text(v, t);
                    theme.texts[name] = t;
                    return true;
                });
            } else {
                ctx.Error("unknown key");
            }
        }
        // Button label styles must exist.
        for (auto& [name, b] : theme.buttons) {
            // Runs after all sections are read, since "buttons" may come before "texts" in the
            // loop. An empty style name is allowed. A missing one is only reported: the button
            // keeps the name, and FindText returns nullptr for it.
            if (!b.textStyle.empty() && !theme.texts.count(b.textStyle)) {
                // The scopes from the loop above are closed by now, so the path to the faulty
                // value is opened again for the error.
                ReadScope s1(ctx, "buttons");
                ReadScope s2(ctx, name);
                ReadScope s3(ctx, "text");
                ctx.Error("no text style \"" + b.textStyle + "\"");
            }
        }
    }

private:
    Theme& theme;
    ReadContext& ctx;
};

} // namespace

// A button's name also works as a panel name and gives its background; if both exist, the panel
// wins. The pointer refers into the theme's own map, so it must not be used after the theme is
// gone.
const PanelStyle* Theme::FindPanel(const std::string& name) const {
    if (auto it = panels.find(name); it != panels.end()) return &it->second;
    if (auto it = buttons.find(name); it != buttons.end()) return &it->second.panel;
    return nullptr;
}

const ButtonStyle* Theme::FindButton(const std::string& name) const {
    auto it = buttons.find(name);
    return it == buttons.end() ? nullptr : &it->second;
}

const TextStyleDef* Theme::FindText(const std::string& name) const {
    auto it = texts.find(name);
    return it == texts.end() ? nullptr : &it->second;
}

// The palette is tried first, then "#" strings are parsed as hex. Unlike ReadColor, a failure is
// not logged here; the caller gets an empty optional.
std::optional<Color> Theme::FindColor(const std::string& name) const {
    if (auto it = palette.find(name); it != palette.end()) return it->second;
    if (name.starts_with("#")) return Color::FromHex(name);
    return std::nullopt;
}

std::optional<float> Theme::FindFontSize(const std::string& name) const {
    auto it = fontSizes.find(name);
    if (it == fontSizes.end()) return std::nullopt;
    return it->second;
}

// Returns a theme even when errors were found, with defaults where values could not be read.
// Callers that care must look at ctx.
std::shared_ptr<Theme> Theme::FromJson(const Json& j, ReadContext& ctx) {
    auto t = std::make_shared<Theme>();
    Reader(*t, ctx).Document(j);
    return t;
}

// Asks Resources on each call and falls back to a default-constructed theme when none loads, so
// the reference is always valid on return.
const Theme& Theme::Current() {
    static const Theme empty;
    auto t = Resources::Load<Theme>("UI/Theme");
    if (!t) return empty;
    // Resources keep the theme cached while it is held; this static holds the latest.
    static Asset<Theme> held;
    // If Resources returns a different theme, the previous one loses this hold and may be freed.
    // Call Current() again when needed rather than storing the reference or pointers found through
    // it.
    held = t;
    return *held;
}

} // namespace Engine::UI

namespace Engine {

// Only a failure to get the JSON gives nullptr; mistakes inside it still give a theme. The file
// arrives without its extension, so ".json" is added for the messages.
std::shared_ptr<UI::Theme> ResourceLoader<UI::Theme>::Load(const std::filesystem::path& file,
                                                           const std::string& path) {
    auto json = Detail::LoadAssetJson(file, path);
    if (!json) return nullptr;
    ReadContext ctx(file.string() + ".json");
    return UI::Theme::FromJson(*json, ctx);
}

} // namespace Engine
