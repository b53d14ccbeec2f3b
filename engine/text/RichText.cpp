/*
 * Strips rich-text tags from a string of code points and records, for every visible character,
 * which style applies to it. ParseRichText scans for tags and hands each candidate body to
 * ApplyTag, which pushes onto or removes from a stack of open tags. After each accepted tag, Fold
 * reduces the stack to one style and StyleIndexOf finds or adds it in the style table. A rejected
 * tag leaves the stack untouched and its characters go through as ordinary text.
 */
#include "engine/text/RichText.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine::Text {
namespace {

// Longest tag we try to read; a '<' without a '>' this close is plain text.
constexpr size_t MaxTagLength = 64;
constexpr float MaxPercent = 1000;
constexpr float MaxAbsolutePx = 2048;

enum class Kind { Bold, Size, Color };

// One entry of the stack of open tags, ordered from outermost to innermost. Which of the fields
// count depends on kind.
struct Open {
    Kind kind;
    float absolute = 0; // Size: px, or 0 with percent set
    float percent = 0;
    glm::vec4 color{};
};

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// The usual web colour names, so texts can say <color=red>.
constexpr NamedColor NamedColors[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one pair of matching quotes, so "red" and 'red' both work. Mixed or single quotes stay
// in place and make the value fail later.
std::string_view StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// "85%", "85.5%", "40", "40px". Returns false for anything else or out of range.
bool ParseSize(std::string_view v, float& absolute, float& percent) {
    v = StripQuotes(v);
    bool isPercent = false;
    if (!v.empty() && v.back() == '%') {
        isPercent = true;
        v.remove_suffix(1);
    } else if (v.size() > 2 && (v.substr(v.size() - 2) == "px" || v.substr(v.size() - 2) == "PX")) {
        v.remove_suffix(2);
    }
    // Requiring a leading digit keeps out signs, "inf" and "nan", which from_chars would otherwise
    // accept.
    if (v.empty() || !std::isdigit(static_cast<unsigned char>(v.front()))) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::fixed);
    // The whole value has to be consumed, so "12abc" and "1e3" are rejected.
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if (!(value > 0)) return false;
    if (isPercent) {
        if (value > MaxPercent) return false;
        // An absolute size of 0 is the mark by which Fold recognises a percentage; 85% is stored
        // as 0.85.
        absolute = 0;
        percent = value / 100.0f;
    } else {
        if (value > MaxAbsolutePx) return false;
        absolute = value;
        percent = 0;
    }
    return true;
}

// Recomputes the style from the outermost tag inwards. An absolute size discards the factors
// outside it: 50%, then 40, then 50% gives 40 px times 0.5, so 20 px. For colour the innermost tag
// wins.
RichStyle Fold(const std::vector<Open>& stack) {
    RichStyle s;
    for (const Open& o : stack) {
        switch (o.kind) {
        case Kind::Bold:
            s.Bold = true;
            break;
        case Kind::Color:
            s.HasColor = true;
            s.Color = o.color;
            break;
        case Kind::Size:
            if (o.absolute > 0) {
                s.AbsoluteSize = o.absolute;
                s.SizeFactor = 1;
            } else {
                s.SizeFactor *= o.percent;
            }
            break;
        }
    }
    return s;
}

// Applies one tag body (between '<' and '>'); false when it is not a valid tag.
bool ApplyTag(std::string_view body, std::vector<Open>& stack) {
    std::string_view name = body;
    std::string_view value;
    const size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    const std::string lname = Lower(name);
    // Searches from the innermost tag but may remove one from the middle of the stack. Tags can
    // therefore overlap: after <b><color=red></b> the text is no longer bold but still red.
    auto closeLast = [&](Kind kind) {
        for (size_t i = stack.size(); i-- > 0;) {
            if (stack[i].kind == kind) {
                stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    };
    // Tags with and without a value are kept apart, so "b=1" and "size" alone are both rejected.
    if (eq == std::string_view::npos) {
        if (lname == "b") {
            stack.push_back({Kind::Bold});
            return true;
        }
        if (lname == "/b") return closeLast(Kind::Bold);
        if (lname == "/size") return closeLast(Kind::Size);
        if (lname == "/color") return closeLast(Kind::Color);
        return false;
    }
    if (lname == "size") {
        Open o{Kind::Size};
        if (!ParseSize(value, o.absolute, o.percent)) return false;
        stack.push_back(o);
        return true;
    }
    if (lname == "color") {
        Open o{Kind::Color};
        if (!ParseColor(StripQuotes(value), o.color)) return false;
        stack.push_back(o);
        return true;
    }
    return false;
}

// Reuses an equal style if there is one, so text after a closing tag gets back the index it had
// before the opening tag.
uint16_t StyleIndexOf(std::vector<RichStyle>& styles, const RichStyle& s) {
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i] == s) return static_cast<uint16_t>(i);
    // A pathological text could make more distinct styles than an index holds;
    // past that point the last style is reused rather than overflowing.
    if (styles.size() >= 0xFFFF) return static_cast<uint16_t>(styles.size() - 1);
    styles.push_back(s);
    return static_cast<uint16_t>(styles.size() - 1);
}

} // namespace

// Leaves out untouched when it returns false. Quotes are not handled here; ApplyTag strips them
// first.
bool ParseColor(std::string_view value, glm::vec4& out) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // The length check also keeps the index within the eight digits of the array.
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        int digits[8] = {};
        for (size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) return false;
        }
        if (hex.size() == 3) {
            // Multiplying by 17 doubles a hex digit: 8 becomes 136, which is 0x88, and f becomes
            // 255.
            out = {digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1.0f};
            return true;
        }
        auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
        out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
        return true;
    }
    const std::string lname = Lower(value);
    for (const NamedColor& c : NamedColors) {
        if (lname == c.name) {
            // Unpacks red from the high byte downwards, so 0xFFA500 gives 255, 165 and 0 before
            // scaling to the range 0 to 1.
            out = {((c.rgb >> 16) & 0xFF) / 255.0f, ((c.rgb >> 8) & 0xFF) / 255.0f, (c.rgb & 0xFF) / 255.0f,
                   1.0f};
            return true;
        }
    }
    return false;
}

// Text and StyleIndex grow together, one index per visible character, and later stages rely on
// their equal length. The plain style is added first so that index 0 is valid even without tags.
ParsedRichText ParseRichText(std::u32string_view text, bool richText) {
    ParsedRichText out;
    out.Styles.push_back(RichStyle{});
    out.Text.reserve(text.size());
    out.StyleIndex.reserve(text.size());
    if (!richText) {
        out.Text.assign(text);
        out.StyleIndex.assign(text.size(), 0);
        return out;
    }
    std::vector<Open> stack;
    uint16_t current = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'<') {
            // Find the closing '>' nearby, with no other '<' in between.
            size_t j = i + 1;
            bool ascii = true;
            // Stopping at another '<' makes "a << <b>" treat the first two as text and still find
            // the tag after them.
            while (j < text.size() && j - i <= MaxTagLength && text[j] != U'>' && text[j] != U'<') {
                if (text[j] >= 0x80) ascii = false;
                ++j;
            }
            // Tag bodies have to be non-empty and pure ASCII, which makes the narrowing to char
            // below lossless.
            if (j < text.size() && text[j] == U'>' && ascii && j > i + 1) {
                std::string body;
                for (size_t k = i + 1; k < j; ++k)
                    body.push_back(static_cast<char>(text[k]));
                if (ApplyTag(body, stack)) {
                    current = StyleIndexOf(out.Styles, Fold(stack));
                    i = j + 1;
                    continue;
                }
                // Only report what looks like an attempt at a tag ("<i>", "<size=x>"),
                // not plain text such as "<3>" or "< 5 >".
                const char first = body[0] == '/' && body.size() > 1 ? body[1] : body[0];
                if (std::isalpha(static_cast<unsigned char>(first)))
                    out.Malformed.push_back("<" + body + ">");
            }
        }
        // For a rejected tag this emits just the '<'. The scan goes on with the next character, so
        // the rest of the tag follows as text.
        out.Text.push_back(c);
        out.StyleIndex.push_back(current);
        ++i;
    }
    return out;
}

} // namespace Engine::Text
