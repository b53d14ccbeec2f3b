/*
 * Finds fonts by name, opens them and turns glyph ids into RGBA images. Register asks fontconfig
 * through MatchFont, judges the answer and passes the file to Open, which builds a FreeType face
 * with a HarfBuzz font over it. A FontId is an index into the fonts vector, which grows until the
 * destructor empties it, so ids stay valid. Rasterize gets a premultiplied image from Load or the
 * strike cache, resamples it if the size differs, and converts it to straight alpha last. Each
 * face has one current size and one glyph slot, so its pixels are copied out before the next load.
 */
#include "engine/text/FontRegistry.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine::Text {
namespace {

// The size test comes first because this form of std::equal reads as many characters from b as a
// has. The casts matter because tolower is undefined for negative char values. Comparison is per
// byte, so letters outside ASCII are not folded in UTF-8 names.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct FcMatchResult {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
    // Kept when the matched pattern carries no weight, so such a font does not count as bold in
    // Register.
    int weight = FC_WEIGHT_REGULAR;
    bool color = false;
};

// Fontconfig answers with the nearest font it has, not necessarily the family asked for. The
// result therefore carries the real family names, weight and colour flag, and Register decides
// whether they will do.
std::optional<FcMatchResult> MatchFont(const FontQuery& query) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.Family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, query.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    if (query.Color) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    // Both substitutions must run before FcFontMatch: the first applies the user's configuration
    // rules, the second fills in properties the query left open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    FcMatchResult out;
    FcChar8* value = nullptr;
    // The string belongs to the match pattern, so it has to be copied before
    // FcPatternDestroy(match).
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value)
        out.file = reinterpret_cast<const char*>(value);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    // A font may list several family names, for example one per language. All are collected so
    // that a hit on any of them counts as the requested family.
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &value) == FcResultMatch; ++n)
        out.families.emplace_back(reinterpret_cast<const char*>(value));
    FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight);
    FcBool color = FcFalse;
    if (FcPatternGetBool(match, FC_COLOR, 0, &color) == FcResultMatch) out.color = color == FcTrue;
    FcPatternDestroy(match);
    if (out.file.empty()) return std::nullopt;
    return out;
}

// Separable resampling weights for one axis: box filter when shrinking (each
// target pixel averages the source area it covers), linear when enlarging.
struct Tap {
    int index;
    float weight;
};

std::vector<std::vector<Tap>> AxisWeights(int src, int dst) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(dst));
    const float scale = static_cast<float>(dst) / static_cast<float>(src);
    for (int d = 0; d < dst; ++d) {
        auto& t = taps[static_cast<size_t>(d)];
        if (scale < 1) {
            const float a = static_cast<float>(d) / scale;
            const float b = static_cast<float>(d + 1) / scale;
            float total = 0;
            for (int s = static_cast<int>(std::floor(a)); s < static_cast<int>(std::ceil(b)); ++s) {
                const float w = std::min(b, static_cast<float>(s + 1)) - std::max(a, static_cast<float>(s));
                // Rounding in a and b can add a sliver at either end or a step past the last
                // source pixel; neither may become a tap.
                if (w <= 0 || s < 0 || s >= src) continue;
                t.push_back({s, w});
                total += w;
            }
            // Dividing by the sum actually collected keeps flat areas at their value even after
            // taps were skipped.
            for (Tap& tap : t)
                tap.weight /= total;
        } else {
            const float center = (static_cast<float>(d) + 0.5f) / scale - 0.5f;
            const int i0 = static_cast<int>(std::floor(center));
            const float f = center - static_cast<float>(i0);
            // Clamping repeats the border pixel. Enlarging 2 to 4, target 0 has its centre at
            // -0.25, so both taps land on source 0 with weights 0.25 and 0.75.
            t.push_back({std::clamp(i0, 0, src - 1), 1 - f});
            t.push_back({std::clamp(i0 + 1, 0, src - 1), f});
        }
    }
    return taps;
}

// Resamples premultiplied RGBA8.
std::vector<uint8_t> Resample(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
    // Works in two passes, rows first into a dw x sh buffer, then columns, so the cost per pixel
    // is the sum of the two tap counts and not their product. Input must be premultiplied,
    // otherwise the hidden colour of transparent pixels would bleed into the edges.
    const auto wx = AxisWeights(sw, dw);
    const auto wy = AxisWeights(sh, dh);
    // Float keeps the first pass unrounded, so rounding to 8 bits happens once, at the end.
    std::vector<float> mid(static_cast<size_t>(dw) * static_cast<size_t>(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {};
            for (const Tap& t : wx[static_cast<size_t>(x)]) {
                const uint8_t* p = &src[(static_cast<size_t>(y) * static_cast<size_t>(sw) + t.index) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += p[c] * t.weight;
            }
            float* m = &mid[(static_cast<size_t>(y) * static_cast<size_t>(dw) + x) * 4];
            for (int c = 0; c < 4; ++c)
                m[c] = acc[c];
        }
    }
    std::vector<uint8_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {};
            for (const Tap& t : wy[static_cast<size_t>(y)]) {
                const float* m = &mid[(static_cast<size_t>(t.index) * static_cast<size_t>(dw) + x) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += m[c] * t.weight;
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(dw) + x) * 4];
            for (int c = 0; c < 4; ++c)
                o[c] = static_cast<uint8_t>(std::clamp(acc[c] + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

// Premultiplied to straight alpha. Fully transparent pixels take the colour of
// their visible neighbours, so bilinear sampling at an edge does not pull the
// colour towards black.
void Unpremultiply(std::vector<uint8_t>& rgba, int w, int h) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int a = rgba[i + 3];
        // Opaque pixels are the same in both forms, and alpha 0 would divide by zero.
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (64 * 255 + 64) / 128 =
        // 128. The cap handles a colour larger than its alpha.
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<uint8_t>(std::min(255, (rgba[i + c] * 255 + a / 2) / a));
    }
    // Only transparent pixels are written and only visible ones are read, so one buffer serves.
    const std::vector<uint8_t>& src = rgba;
    // Has to follow the first loop, because the neighbours averaged here must already be straight
    // alpha.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4;
            if (src[i + 3] != 0) continue;
            int sum[3] = {}, count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t j = (static_cast<size_t>(ny) * static_cast<size_t>(w) + nx) * 4;
                    if (src[j + 3] == 0) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src[j + c];
                    ++count;
                }
            }
            // The fill reaches one pixel out from the visible shape; a transparent pixel with no
            // visible neighbour becomes black at alpha 0.
            for (int c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<uint8_t>(count ? sum[c] / count : 0);
        }
    }
}

} // namespace

// The null tests cover fonts that Open abandons half built. HarfBuzz holds its own reference to
// the face, so this releases the HarfBuzz font first and then the reference owned here.
Font::~Font() {
    if (hbFont) hb_font_destroy(hbFont);
    if (face) FT_Done_Face(face);
}

// When the font has no glyph for the pair of code point and selector, the selector is ignored and
// the plain glyph is used.
uint32_t Font::GlyphFor(char32_t codepoint, char32_t variationSelector) const {
    hb_codepoint_t glyph = 0;
    if (variationSelector && hb_font_get_variation_glyph(hbFont, codepoint, variationSelector, &glyph))
        return glyph;
    if (hb_font_get_nominal_glyph(hbFont, codepoint, &glyph)) return glyph;
    return 0;
}

// Open sets the HarfBuzz scale to unitsPerEm, so the division yields em: 1024 units in a 2048-unit
// font are 0.5.
float Font::AdvanceOf(uint32_t glyph) const {
    return static_cast<float>(hb_font_get_glyph_h_advance(hbFont, glyph)) / static_cast<float>(unitsPerEm);
}

// Draws at whatever size or strike is selected on the face, so callers set that first. Success
// with width 0 means a blank glyph; false means the glyph could not be loaded, rendered or
// converted.
bool Font::Load(uint32_t glyph, int flags, Image& out) const {
    out = Image{};
    if (FT_Load_Glyph(face, glyph, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // Embedded bitmaps arrive ready in the slot; outlines still have to be rendered.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // Blank glyphs (space) have no image; the layout still advances past them.
    if (w <= 0 || h <= 0) return true;
    // Bounds one image to 4096 * 4096 * 4 bytes, which is 64 MiB.
    if (w > 4096 || h > 4096) return false;
    const int pitch = bm.pitch;
    // A negative pitch means the rows are stored bottom first. With h = 3 and pitch -8, top row 0
    // starts at byte 16 and row 2 at byte 0.
    auto row = [&](int r) -> const uint8_t* {
        return bm.buffer +
               (pitch >= 0 ? static_cast<ptrdiff_t>(r) * pitch : static_cast<ptrdiff_t>(h - 1 - r) * -pitch);
    };
    // Premultiplied RGBA; grey coverage becomes white * coverage.
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = row(y);
        uint8_t* d = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
        for (int x = 0; x < w; ++x, d += 4) {
            uint8_t a = 0;
            switch (bm.pixel_mode) {
            case FT_PIXEL_MODE_MONO:
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads byte 1 with
                // mask 0x20.
                a = (s[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                break;
            case FT_PIXEL_MODE_GRAY:
                // Fewer grey levels are stretched to the full range: with 5 levels, value 4
                // becomes 4 * 255 / 4 = 255.
                a = bm.num_grays == 256 ? s[x]
                                        : static_cast<uint8_t>(s[x] * 255 / std::max(1, bm.num_grays - 1));
                break;
            case FT_PIXEL_MODE_BGRA:
                out.color = true;
                // FreeType delivers colour bitmaps premultiplied already, so swapping blue and red
                // is enough.
                d[0] = s[x * 4 + 2];
                d[1] = s[x * 4 + 1];
                d[2] = s[x * 4 + 0];
                d[3] = s[x * 4 + 3];
                continue;
            default:
                return false;
            }
            d[0] = d[1] = d[2] = d[3] = a;
        }
    }
    out.width = w;
    out.height = h;
    return true;
}

// Relies on the strike Open selected, since Rasterize does not change the size of a bitmap-only
// face. Blank glyphs are cached too, failures are not and will be tried again. The pointer holds
// until a later call empties the cache, so use it at once.
const Font::Image* Font::StrikeImage(uint32_t glyph) const {
    if (auto it = strikeImages.find(glyph); it != strikeImages.end()) return &it->second;
    Image image;
    if (!Load(glyph, FT_LOAD_DEFAULT | (color ? FT_LOAD_COLOR : 0), image)) return nullptr;
    // A game shows a handful of emoji; the bound only guards against a flood of distinct ones.
    if (strikeImages.size() >= 64) strikeImages.clear();
    return &strikeImages.emplace(glyph, std::move(image)).first->second;
}

// A blank glyph returns true and leaves out empty, so callers must check its size and not just the
// result.
bool Font::Rasterize(uint32_t glyph, int pxPerEm, GlyphBitmap& out) const {
    out = GlyphBitmap{};
    pxPerEm = std::clamp(pxPerEm, 1, 512);
    Image loaded;
    const Image* image = nullptr;
    float scale = 1;
    if (scalable) {
        if (currentPx != pxPerEm) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pxPerEm)) != 0) return false;
            // Recorded after the call succeeded, so a failed size is set again next time.
            currentPx = pxPerEm;
        }
        // Light hinting snaps only vertically, so the unhinted advances used for
        // placing glyphs still match the drawn shapes.
        if (!Load(glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | (color ? FT_LOAD_COLOR : 0), loaded))
            return false;
        image = &loaded;
    } else {
        image = StrikeImage(glyph);
        if (!image) return false;
        // A strike of 100 ppem drawn at 25 gives scale 0.25, so a 120 x 110 image becomes 30 x 28.
        scale = static_cast<float>(pxPerEm) / static_cast<float>(strikePx);
    }
    if (image->width <= 0 || image->height <= 0) return true;
    int dw = image->width, dh = image->height;
    std::vector<uint8_t> px;
    if (scale != 1) {
        // At least one pixel per side, so a thin glyph does not vanish at small sizes.
        dw = std::max(1, static_cast<int>(std::lround(image->width * scale)));
        dh = std::max(1, static_cast<int>(std::lround(image->height * scale)));
        px = Resample(image->rgba, image->width, image->height, dw, dh);
    } else {
        // The local image can give its buffer away, but a cached strike must be copied because
        // other sizes still need it.
        px = image == &loaded ? std::move(loaded.rgba) : image->rgba;
    }
    // Must come after Resample, which needs premultiplied input.
    if (image->color) {
        Unpremultiply(px, dw, dh);
    } else {
        // White with coverage in alpha, so the tint is the vertex colour.
        for (size_t i = 0; i < px.size(); i += 4)
            px[i] = px[i + 1] = px[i + 2] = 255;
    }
    out.Width = dw;
    out.Height = dh;
    out.BearingX = static_cast<int>(std::lround(static_cast<float>(image->left) * scale));
    out.BearingY = static_cast<int>(std::lround(static_cast<float>(image->top) * scale));
    out.Color = image->color;
    out.Rgba = std::move(px);
    return true;
}

// Without FreeType, library stays null and every Register call records its name as NoFont. A
// fontconfig failure is logged and the lookups still go ahead.
FontRegistry::FontRegistry() {
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("Text: FreeType failed to start; no text will be drawn");
        library = nullptr;
        return;
    }
    if (!FcInit()) Log::Error("Text: fontconfig failed to load its configuration");
    defaultFont = Register("DejaVu Sans", {"DejaVu Sans", false, false});
    Register("DejaVu Sans Bold", {"DejaVu Sans", true, false});
    // Needs the entry made by the first Register call, because SetBold changes existing entries
    // and adds none.
    SetBold("DejaVu Sans", "DejaVu Sans Bold");
    emojiFont = Register("Noto Color Emoji", {"Noto Color Emoji", false, true});
}

FontRegistry::~FontRegistry() {
    // The faces must be closed before the library, since FT_Done_FreeType frees the faces it still
    // owns and ~Font would then release them a second time.
    fonts.clear();
    if (library) FT_Done_FreeType(library);
}

// Names that resolve to the same file and face share one Font and one id, which keeps the family
// and settings of the first opening.
FontId FontRegistry::Open(const std::string& file, int index, const std::string& family, bool wantColor) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i]->file == file && fonts[i]->faceIndex == index) return static_cast<FontId>(i);
    // Keeps the largest index within int16_t, the type of FontId.
    if (fonts.size() >= 0x7FFF) return NoFont;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0 || !face) {
        Log::Error("Text: FreeType cannot open font file '{}' (face {})", file, index);
        return NoFont;
    }
    // The constructor is private, so make_unique cannot call it. Once the face is stored in the
    // Font, each early return below closes it through ~Font.
    std::unique_ptr<Font> font(new Font());
    font->family = family;
    font->file = file;
    font->faceIndex = index;
    font->face = face;
    font->color = FT_HAS_COLOR(face);
    font->scalable = FT_IS_SCALABLE(face);
    if (wantColor && !font->color) Log::Warn("Text: font file '{}' has no colour glyphs", file);
    if (!font->scalable) {
        if (face->num_fixed_sizes <= 0) {
            Log::Error("Text: font file '{}' is neither scalable nor has bitmap strikes", file);
            return NoFont;
        }
        // Bitmap-only fonts: take the largest strike and scale its images.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
        if (FT_Select_Size(face, best) != 0) {
            Log::Error("Text: font file '{}': strike {} cannot be selected", file, best);
            return NoFont;
        }
        // y_ppem is in 26.6 fixed point, so the shift drops the fraction: 8192 >> 6 = 128.
        font->strikePx = std::max(1, static_cast<int>(face->available_sizes[best].y_ppem >> 6));
    }
    // The HarfBuzz font keeps its own reference to hbFace, which is why the local one is dropped
    // right after creation.
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    font->hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    font->unitsPerEm = std::max(1, static_cast<int>(hb_face_get_upem(hb_font_get_face(font->hbFont))));
    hb_font_set_scale(font->hbFont, font->unitsPerEm, font->unitsPerEm);
    hb_font_extents_t extents{};
    // HarfBuzz gives the descender as negative below the baseline, hence the sign change: 800 and
    // -200 at 1000 units become 0.8 and 0.2. If the test fails, the FontMetrics defaults remain.
    if (hb_font_get_h_extents(font->hbFont, &extents) && extents.ascender > extents.descender) {
        const float upem = static_cast<float>(font->unitsPerEm);
        font->metrics.Ascender = static_cast<float>(extents.ascender) / upem;
        font->metrics.Descender = static_cast<float>(-extents.descender) / upem;
        font->metrics.LineGap = std::max(0.0f, static_cast<float>(extents.line_gap) / upem);
    } else {
        Log::Warn("Text: font file '{}' has no usable vertical metrics; using defaults", file);
    }
    fonts.push_back(std::move(font));
    return static_cast<FontId>(fonts.size() - 1);
}

// The name is recorded even when nothing could be opened. Registering it again replaces the id but
// keeps its bold link; ids already handed out still refer to the earlier font.
FontId FontRegistry::Register(const std::string& name, const FontQuery& query) {
    FontId id = NoFont;
    if (!library) {
        Log::Error("Text: font '{}' cannot be loaded without FreeType", name);
    } else if (auto match = MatchFont(query)) {
        const bool familyMatches =
            std::any_of(match->families.begin(), match->families.end(),
                        [&](const std::string& f) { return EqualNoCase(f, query.Family); });
        const std::string got = match->families.empty() ? std::string("?") : match->families.front();
        bool usable = true;
        // The one mismatch that rejects the font: a letter font cannot stand in for colour emoji.
        // A wrong family or weight is logged and used.
        if (query.Color && !match->color) {
            Log::Warn(
                "Text: colour font '{}' (family '{}') not found through fontconfig; emoji will be drawn "
                "from the letter font, as boxes where it lacks them",
                name, query.Family);
            usable = false;
        } else if (!familyMatches) {
            Log::Warn("Text: font '{}' (family '{}') not found through fontconfig; using '{}' ({}) instead",
                      name, query.Family, got, match->file);
        } else if (query.Bold && match->weight < FC_WEIGHT_DEMIBOLD) {
            Log::Warn("Text: font '{}': fontconfig has no bold face of '{}'; bold text uses '{}'", name,
                      query.Family, match->file);
        }
        if (usable) id = Open(match->file, match->index, got, query.Color);
    } else {
        Log::Error("Text: fontconfig offers no font at all for '{}' (family '{}')", name, query.Family);
    }
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return EqualNoCase(e.name, name); });
    if (it != entries.end())
        it->id = id;
    else
        entries.push_back({name, id, {}});
    return id;
}

// Stores the name and not an id, so the bold font may be registered or replaced later. An unknown
// name changes nothing.
void FontRegistry::SetBold(const std::string& name, const std::string& boldName) {
    for (Entry& e : entries)
        if (EqualNoCase(e.name, name)) e.boldName = boldName;
}

// Register keeps names unique apart from case, so the first hit is the sole one.
FontId FontRegistry::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (EqualNoCase(e.name, name)) return e.id;
    return NoFont;
}

const Font* FontRegistry::Get(FontId id) const {
    if (id < 0 || static_cast<size_t>(id) >= fonts.size()) return nullptr;
    return fonts[static_cast<size_t>(id)].get();
}

// Several names may share an id, so the search goes on until one of them has a bold name that
// resolves.
FontId FontRegistry::BoldOf(FontId id) const {
    for (const Entry& e : entries) {
        if (e.id != id || e.boldName.empty()) continue;
        const FontId bold = Find(e.boldName);
        if (bold != NoFont) return bold;
    }
    return id;
}

} // namespace Engine::Text
