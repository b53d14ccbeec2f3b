/*
 * Puts two least-recently-used caches in front of shaping and layout. Layout() looks up the text,
 * style and rectangle exactly as given; on a miss it repairs bad values, resolves the font name,
 * takes the shaped text from the second cache or makes it, and runs the layout engine. Shaping is
 * keyed by text, font and markup flag alone, so a label that changes size or rectangle is not
 * shaped again. Measure() takes the same path, and Shared() hands out one instance.
 */
#include "engine/text/Text.h"

#include "engine/core/Log.h"
#include "engine/text/LayoutEngine.h"
#include "engine/text/Shaper.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <unordered_map>
#include <unordered_set>

namespace Engine::Text {
namespace {

// Least-recently-used map keyed by a 64-bit hash; entries keep their full key
// and a lookup whose key differs (a hash collision) is a miss.
template <class Entry> class Lru {
public:
    // At least one entry is kept, so the entry Insert has just added is not the one it evicts.
    explicit Lru(size_t capacity) : capacity(std::max<size_t>(1, capacity)) {}

    // Splicing moves the list node to the front without invalidating iterators, so the index needs
    // no update. The returned pointer lasts until its entry is replaced, evicted or cleared.
    template <class Same> Entry* Find(uint64_t hash, Same&& same) {
        auto it = index.find(hash);
        if (it == index.end() || !same(*it->second)) return nullptr;
        order.splice(order.begin(), order, it->second);
        return &*it->second;
    }
    // An entry with the same hash, whether outdated or a collision, is replaced, which keeps list
    // and index one to one.
    Entry& Insert(uint64_t hash, Entry entry) {
        if (auto it = index.find(hash); it != index.end()) {
            order.erase(it->second);
            index.erase(it);
        }
        // Eviction finds the index key through this field, so callers may pass 0.
        entry.hash = hash;
        order.push_front(std::move(entry));
        index[hash] = order.begin();
        if (order.size() > capacity) {
            index.erase(order.back().hash);
            order.pop_back();
        }
        return order.front();
    }
    void Clear() {
        order.clear();
        index.clear();
    }

private:
    size_t capacity;
    std::list<Entry> order;
    std::unordered_map<uint64_t, typename std::list<Entry>::iterator> index;
};

// The key holds the resolved font, so an unknown font name shares its entry with the default font.
struct ShapeEntry {
    uint64_t hash = 0;
    std::string text;
    FontId font = NoFont;
    bool rich = true;
    std::shared_ptr<const ShapedText> shaped;
};

struct LayoutEntry {
    uint64_t hash = 0;
    std::string text;
    TextStyle style;
    glm::vec2 rect{0, 0};
    std::shared_ptr<const TextLayout> layout;
};

// The result depends on the order of the calls, so swapping width and height gives a different
// hash.
inline void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

// Hashes the bit pattern: 0.0 and -0.0 compare equal but hash differently, which costs at most an
// extra miss.
inline uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t HashLayout(std::string_view text, const TextStyle& s, glm::vec2 rect) {
    uint64_t h = std::hash<std::string_view>{}(text);
    Mix(h, std::hash<std::string>{}(s.Font));
    for (float f : {s.Size, s.Color.r, s.Color.g, s.Color.b, s.Color.a, s.LineSpacing, s.MinSize, s.MaxSize,
                    rect.x, rect.y})
        Mix(h, Bits(f));
    // Each enum gets four bits and each flag one. Center, Bottom, Ellipsis with Wrap, RichText and
    // PixelSnap set gives 0xB221.
    Mix(h, static_cast<uint64_t>(s.HAlign) | static_cast<uint64_t>(s.VAlign) << 4 |
               static_cast<uint64_t>(s.Overflow) << 8 | static_cast<uint64_t>(s.Wrap) << 12 |
               static_cast<uint64_t>(s.RichText) << 13 | static_cast<uint64_t>(s.BestFit) << 14 |
               static_cast<uint64_t>(s.PixelSnap) << 15);
    return h;
}

// A short, printable excerpt of a text for a log line.
std::string Excerpt(const std::u32string& text) {
    std::u32string cut = text.substr(0, 40);
    // Control characters become spaces so that a line break in the text cannot split the log line.
    for (char32_t& c : cut)
        if (c < 0x20) c = U' ';
    return EncodeUtf8(cut) + (text.size() > 40 ? "..." : "");
}

// Infinity takes the fallback too, not the nearer bound: an infinite font size becomes 32, while
// 5000 becomes 2048.
float Sane(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

} // namespace

struct TextSystem::Impl {
    Impl(const FontRegistry& fonts, GlyphAtlas& atlas, TextCacheStats& stats, const TextCacheSettings& caches)
        : engine(fonts, atlas, stats), shapes(caches.Shaped), layouts(caches.Layouts) {}

    // Logs a message once (bounded, so a flood of distinct bad texts cannot grow memory).
    void WarnOnce(const std::string& message) {
        // Once 512 messages are stored, new ones are dropped without being logged.
        if (warned.size() >= 512 || !warned.insert(message).second) return;
        Log::Warn("{}", message);
    }

    Shaper shaper;
    LayoutEngine engine;
    Lru<ShapeEntry> shapes;
    Lru<LayoutEntry> layouts;
    std::unordered_set<std::string> warned;
};

TextSystem::TextSystem(AtlasSettings atlasSettings, TextCacheSettings caches)
    : fonts(std::make_unique<FontRegistry>()), atlas(std::make_unique<GlyphAtlas>(atlasSettings)),
      impl(std::make_unique<Impl>(*fonts, *atlas, stats, caches)) {
    if (fonts->Default() == NoFont) Log::Error("Text: no letter font is available; labels will be empty");
}

// Defined here because unique_ptr can delete Impl only where its definition is known.
TextSystem::~TextSystem() = default;

// Layouts that callers still hold stay alive through their shared_ptr.
void TextSystem::ClearCaches() {
    impl->shapes.Clear();
    impl->layouts.Clear();
}

std::shared_ptr<const TextLayout> TextSystem::Layout(std::string_view fullText, const TextStyle& style,
                                                     glm::vec2 rectSize) {
    // No label shows a megabyte; a runaway string is cut rather than stalling the frame.
    constexpr size_t MaxTextBytes = 1 << 20;
    std::string_view text = fullText;
    if (text.size() > MaxTextBytes) {
        impl->WarnOnce(fmt::format("Text: a text of {} bytes is cut to {} bytes", text.size(), MaxTextBytes));
        // The cut comes before hashing, so texts that agree up to the limit share one entry.
        text = text.substr(0, MaxTextBytes);
    }
    // The key uses the values before repair, so a repeated label with an out-of-range size still
    // hits and skips the checks below.
    const uint64_t hash = HashLayout(text, style, rectSize);
    if (LayoutEntry* hit = impl->layouts.Find(hash, [&](const LayoutEntry& e) {
            return e.rect == rectSize && e.text == text && e.style == style;
        })) {
        // After an atlas clear the stored quads no longer match its pages. Such a hit counts as a
        // miss, and the Insert at the end replaces it.
        if (hit->layout->AtlasGeneration == atlas->Generation()) {
            ++stats.LayoutHits;
            return hit->layout;
        }
    }
    ++stats.LayoutMisses;

    // Values from designer data are checked here, once per distinct label.
    TextStyle s = style;
    glm::vec2 rect = rectSize;
    auto check = [&](float& v, float lo, float hi, float fallback, const char* field) {
        const float fixed = Sane(v, lo, hi, fallback);
        if (fixed != v && !(std::isinf(v) && std::isinf(fixed)))
            impl->WarnOnce(
                fmt::format("Text: {} = {} is out of range [{}, {}]; using {}", field, v, lo, hi, fixed));
        v = fixed;
    };
    check(s.Size, 1, 2048, 32, "font size");
    check(s.LineSpacing, 0.1f, 10, 1, "line spacing");
    if (s.BestFit) {
        check(s.MinSize, 1, 2048, 10, "best-fit minimum size");
        check(s.MaxSize, 1, 2048, 72, "best-fit maximum size");
        if (s.MaxSize < s.MinSize) {
            impl->WarnOnce(
                fmt::format("Text: best-fit maximum size {} is below the minimum {}; using the minimum",
                            s.MaxSize, s.MinSize));
            s.MaxSize = s.MinSize;
        }
    }
    for (int c = 0; c < 4; ++c)
        s.Color[c] = Sane(s.Color[c], 0, 1, 1);
    // Positive infinity passes through, since it means an unbounded side.
    for (int a = 0; a < 2; ++a) {
        if (std::isnan(rect[a]) || rect[a] < 0) {
            impl->WarnOnce(fmt::format("Text: rectangle {} = {} is invalid; using 0",
                                       a == 0 ? "width" : "height", rect[a]));
            rect[a] = 0;
        }
    }
    FontId font = fonts->Find(s.Font);
    if (font == NoFont) {
        // With no default font either, the constructor has already logged the error.
        if (fonts->Default() != NoFont)
            impl->WarnOnce(fmt::format("Text: font '{}' is not registered; using the default font", s.Font));
        font = fonts->Default();
    }

    const uint64_t shapeHash = [&] {
        uint64_t h = std::hash<std::string_view>{}(text);
        // The casts keep the font in the low 16 bits, clear of the flag at bit 16: font 3 with
        // rich text mixes in 65539.
        Mix(h, static_cast<uint64_t>(static_cast<uint16_t>(font)) | static_cast<uint64_t>(s.RichText) << 16);
        return h;
    }();
    std::shared_ptr<const ShapedText> shaped;
    if (ShapeEntry* hit = impl->shapes.Find(shapeHash, [&](const ShapeEntry& e) {
            return e.font == font && e.rich == s.RichText && e.text == text;
        })) {
        ++stats.ShapeHits;
        shaped = hit->shaped;
    } else {
        ++stats.ShapeMisses;
        auto fresh = std::make_shared<ShapedText>(impl->shaper.Shape(*fonts, text, font, s.RichText));
        if (fresh->InvalidUtf8 > 0)
            impl->WarnOnce(fmt::format("Text: {} ill-formed UTF-8 sequence(s) shown as U+FFFD in \"{}\"",
                                       fresh->InvalidUtf8, Excerpt(fresh->Parsed.Text)));
        for (const std::string& tag : fresh->Parsed.Malformed)
            impl->WarnOnce(fmt::format("Text: unknown or malformed tag '{}' shown as text", tag));
        shaped = fresh;
        impl->shapes.Insert(shapeHash, ShapeEntry{0, std::string(text), font, s.RichText, shaped});
    }

    auto layout = std::make_shared<const TextLayout>(impl->engine.Layout(*shaped, s, rect));
    // Stores the caller's style and rectangle, not the repaired copies, because the next lookup
    // compares against those.
    impl->layouts.Insert(hash, LayoutEntry{0, std::string(text), style, rectSize, layout});
    return layout;
}

// Unbounded height and plain overflow keep every line. The result is cached like any other layout.
glm::vec2 TextSystem::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    TextStyle s = style;
    s.Overflow = OverflowMode::Overflow;
    const auto layout = Layout(text, s, {maxWidth, std::numeric_limits<float>::infinity()});
    return {layout->PreferredWidth, layout->PreferredHeight};
}

TextSystem& Shared() {
    static TextSystem system;
    return system;
}

} // namespace Engine::Text
