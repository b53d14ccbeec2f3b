/*
 * Breaks shaped glyphs into lines inside a rectangle, optionally searching for the largest size
 * that fits, then places the glyphs and turns them into atlas quads. Layout drives the work: it
 * sets the font metrics first, because line heights depend on them, then calls Break, which
 * rebuilds the cluster list for one size and groups the clusters into lines. Lines hold indices
 * into that shared list, so they go out of date at the next Break. Dropping lines and adding
 * ellipses work on the line list, before placement and the pass that builds the quads.
 */
#include "engine/text/LayoutEngine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine::Text {
namespace {

// Sub-pixel slack for comparisons against the rectangle.
constexpr float Epsilon = 0.01f;
constexpr char32_t EllipsisChar = 0x2026;

float Snap(float v, bool snap) {
    return snap ? std::round(v) : v;
}

} // namespace

// Rounds to the nearest step so that close sizes share one atlas image: 33 becomes 34, 65 becomes
// 64 and 66 becomes 68. Larger text is drawn from the 256 px image and scaled up by Layout, which
// divides by this result, so it must stay at least 1.
int RasterSizeFor(float px) {
    int p = std::max(1, static_cast<int>(std::lround(px)));
    if (p <= 32) return p;
    if (p <= 64) return (p + 1) / 2 * 2;
    if (p <= 128) return (p + 2) / 4 * 4;
    if (p <= 256) return (p + 4) / 8 * 8;
    return 256;
}

// Lines take the label font's metrics at the largest size on them; fallback
// glyphs (emoji) do not stretch a line, so rows with and without icons match.
float LayoutEngine::LineHeight(float px, const TextStyle& style) const {
    return metrics.LineHeight() * px * style.LineSpacing;
}

// Groups glyphs with the same shaping cluster into units that line breaking and trimming do not
// split, such as a letter with its marks. Glyph advances are per em, so the list has to be rebuilt
// for each size tried.
void LayoutEngine::BuildClusters(const ShapedText& shaped, float size) {
    clusters.clear();
    paraClusterBegin.clear();
    const auto& styles = shaped.Parsed.Styles;
    for (const ShapedParagraph& p : shaped.Paragraphs) {
        paraClusterBegin.push_back(static_cast<uint32_t>(clusters.size()));
        for (uint32_t g = p.GlyphBegin; g < p.GlyphEnd;) {
            const ShapedGlyph& first = shaped.Glyphs[g];
            Cluster c;
            c.g0 = g;
            c.px = styles[first.Style].SizeFor(size);
            c.space = first.Space;
            while (g < p.GlyphEnd && shaped.Glyphs[g].Cluster == first.Cluster) {
                c.advance += shaped.Glyphs[g].Advance * c.px;
                ++g;
            }
            c.g1 = g;
            clusters.push_back(c);
        }
    }
    // The extra end entry lets Break read entry p + 1 for the last paragraph as well.
    paraClusterBegin.push_back(static_cast<uint32_t>(clusters.size()));
}

// Fills lines greedily, a word being a run of clusters without spaces. The pen counts spaces too,
// while visibleWidth and visibleEnd stop after the last word, so trailing spaces add no width.
// With a limit of 100, a word of 40, a space of 10 and a word of 60 reach 110, so the first line
// ends at width 40 and the second word moves down.
LayoutEngine::Broken LayoutEngine::Break(const ShapedText& shaped, const TextStyle& style, float size,
                                         float width) {
    BuildClusters(shaped, size);
    Broken b;
    const bool wrap = style.Wrap && std::isfinite(width);
    const float limit = width + Epsilon;
    for (size_t p = 0; p < shaped.Paragraphs.size(); ++p) {
        const uint32_t cb = paraClusterBegin[p], ce = paraClusterBegin[p + 1];
        // Unwrapped width of the paragraph, trailing spaces excluded.
        {
            float w = 0, visible = 0;
            for (uint32_t i = cb; i < ce; ++i) {
                w += clusters[i].advance;
                if (!clusters[i].space) visible = w;
            }
            b.preferredWidth = std::max(b.preferredWidth, visible);
        }
        const float paraPx = shaped.Parsed.Styles[shaped.Paragraphs[p].Style].SizeFor(size);
        if (cb == ce) {
            // An empty paragraph still yields a line at its own font size, so blank lines keep
            // their height.
            b.lines.push_back({cb, cb, 0, paraPx});
            continue;
        }
        uint32_t c0 = cb;
        float pen = 0, visibleWidth = 0;
        uint32_t visibleEnd = cb;
        bool hasContent = false;
        auto emit = [&](uint32_t end, float w) {
            Line line{c0, end, w, 0};
            for (uint32_t i = c0; i < end; ++i)
                line.px = std::max(line.px, clusters[i].px);
            if (line.px == 0) line.px = paraPx;
            b.lines.push_back(line);
        };
        uint32_t i = cb;
        while (i < ce) {
            if (clusters[i].space) {
                pen += clusters[i].advance;
                ++i;
                continue;
            }
            uint32_t j = i;
            float wordWidth = 0;
            while (j < ce && !clusters[j].space)
                wordWidth += clusters[j++].advance;
            if (!wrap || pen + wordWidth <= limit) {
                pen += wordWidth;
                visibleWidth = pen;
                visibleEnd = j;
                hasContent = true;
                i = j;
                continue;
            }
            if (hasContent) {
                // The word goes to the next line; the spaces before it stay behind, unseen.
                emit(visibleEnd, visibleWidth);
                // The index i stays on the word, so the next pass measures it again from the start
                // of an empty line.
                c0 = i;
                pen = visibleWidth = 0;
                hasContent = false;
                continue;
            }
            // Nothing on the line yet: drop leading spaces that push the word out.
            c0 = i;
            pen = 0;
            // With the pen back at 0 the word is certain to be accepted on the next pass, so this
            // cannot loop forever.
            if (wordWidth <= limit) continue;
            // The word alone is wider than the line: break between clusters,
            // at least one cluster per line so the loop always advances.
            uint32_t k = i;
            while (k < j && (k == i || pen + clusters[k].advance <= limit))
                pen += clusters[k++].advance;
            // Clusters of 10 with a limit of 25 give a line of two at width 20, and the rest of
            // the word goes round the loop again as a word of its own.
            if (k < j) {
                emit(k, pen);
                b.brokeWord = true;
                c0 = k;
                pen = visibleWidth = 0;
                hasContent = false;
                i = k;
            } else {
                // Reached when a single cluster is wider than the line. It is kept whole and
                // brokeWord is not set, but Fits still turns the result down because widest
                // exceeds the rectangle.
                visibleWidth = pen;
                visibleEnd = k;
                hasContent = true;
                i = k;
            }
        }
        if (hasContent)
            emit(visibleEnd, visibleWidth);
        else {
            c0 = std::min(c0, ce);
            emit(c0, 0); // a line of spaces only
        }
    }
    for (const Line& l : b.lines) {
        b.height += LineHeight(l.px, style);
        b.widest = std::max(b.widest, l.width);
    }
    return b;
}

// A split word counts as not fitting even when the lines stay inside the rectangle, so best fit
// prefers a smaller size over cutting a word.
bool LayoutEngine::Fits(const Broken& b, glm::vec2 rect) const {
    if (b.brokeWord) return false;
    if (b.height > rect.y + Epsilon) return false;
    return b.widest <= rect.x + Epsilon;
}

// Returns the cached image or makes it. Adding may clear the atlas, so callers must watch its
// generation and should not hold the pointer across another call.
const AtlasGlyph* LayoutEngine::GlyphImage(FontId font, uint32_t glyph, int rasterSize) {
    const GlyphKey key{font, glyph, static_cast<uint16_t>(rasterSize)};
    if (const AtlasGlyph* found = atlas.Find(key)) return found;
    GlyphBitmap bitmap;
    const Font* f = fonts.Get(font);
    if (f && !f->Rasterize(glyph, rasterSize, bitmap)) {
        Log::Warn("Text: glyph {} of '{}' cannot be rasterised at {} px", glyph, f->File(), rasterSize);
        // The failure is stored as an empty image, so later lookups find it and neither retry nor
        // log again while the entry stays in the atlas.
        bitmap = GlyphBitmap{};
    }
    ++stats.GlyphsRasterized;
    return &atlas.Add(key, bitmap);
}

TextLayout LayoutEngine::Layout(const ShapedText& shaped, const TextStyle& style, glm::vec2 rect) {
    TextLayout out;
    out.MissingGlyphs = shaped.MissingGlyphs;
    out.InvalidUtf8 = shaped.InvalidUtf8;
    const Font* regular = fonts.Get(shaped.Regular);
    // Has to be set before the first Break, which computes the text height through LineHeight.
    metrics = regular ? regular->Metrics() : FontMetrics{};

    // Best fit: the largest whole size that fits, by bisection.
    float size = style.Size;
    Broken broken;
    if (style.BestFit) {
        // The bounds are rounded inwards to whole sizes, so 12.5 to 40.7 searches 13 to 40. If
        // that leaves nothing between them, hi is raised to lo.
        int lo = std::max(1, static_cast<int>(std::ceil(style.MinSize)));
        int hi = std::max(lo, static_cast<int>(std::floor(style.MaxSize)));
        broken = Break(shaped, style, static_cast<float>(hi), rect.x);
        if (Fits(broken, rect)) {
            size = static_cast<float>(hi);
        } else {
            // Invariant: hi does not fit; lo fits or is the floor.
            while (hi - lo > 1) {
                // With bounds 10 and 40 and 22 as the largest size that fits, the probes are 25,
                // 17, 21, 23 and 22, and the loop ends with lo at 22 and hi at 23.
                const int mid = lo + (hi - lo) / 2;
                if (Fits(Break(shaped, style, static_cast<float>(mid), rect.x), rect))
                    lo = mid;
                else
                    hi = mid;
            }
            size = static_cast<float>(lo);
            // The last probe may have been a different size, and clusters always belongs to the
            // latest Break. Breaking again at the chosen size brings the lines and the cluster
            // list back in step.
            broken = Break(shaped, style, size, rect.x);
        }
    } else {
        broken = Break(shaped, style, size, rect.x);
    }
    out.UsedSize = size;
    // These results describe the whole text, before any line is dropped or shortened below.
    out.Fits = Fits(broken, rect);
    out.PreferredWidth = broken.preferredWidth;
    out.PreferredHeight = broken.height;

    // Lines that are shown.
    std::vector<Line>& lines = broken.lines;
    size_t shown = lines.size();
    if (style.Overflow != OverflowMode::Overflow && std::isfinite(rect.y)) {
        float h = 0;
        shown = 0;
        // Only whole lines are kept, and a rectangle lower than the first line shows none at all.
        while (shown < lines.size() && h + LineHeight(lines[shown].px, style) <= rect.y + Epsilon)
            h += LineHeight(lines[shown++].px, style);
        out.Truncated = shown < lines.size();
    }
    lines.resize(shown);

    // Ellipsis: the last kept line when lines were dropped, and unwrapped lines that are too wide.
    auto ellipsisFor = [&](uint16_t styleIndex, float& advance, uint32_t& glyph, int& count, FontId& font) {
        const RichStyle& rs = shaped.Parsed.Styles[styleIndex];
        font = rs.Bold ? shaped.Bold : shaped.Regular;
        const Font* f = fonts.Get(font);
        count = 0;
        advance = 0;
        glyph = 0;
        if (!f) return;
        glyph = f->GlyphFor(EllipsisChar);
        count = 1;
        if (!glyph) {
            // Without an ellipsis glyph three full stops stand in for it; advance then covers all
            // three together.
            glyph = f->GlyphFor(U'.');
            count = 3;
        }
        advance = f->AdvanceOf(glyph) * rs.SizeFor(size) * static_cast<float>(count);
    };
    if (style.Overflow == OverflowMode::Ellipsis && std::isfinite(rect.x)) {
        for (size_t li = 0; li < lines.size(); ++li) {
            Line& line = lines[li];
            const bool lastCut = out.Truncated && li + 1 == lines.size();
            const bool tooWide = line.width > rect.x + Epsilon;
            if (!lastCut && !tooWide) continue;
            const uint32_t styleCluster = line.end > line.c0 ? line.end - 1 : line.c0;
            // The style is taken from the last cluster before trimming, so the ellipsis keeps it
            // even if that cluster is removed. An empty last paragraph can put c0 one past the
            // cluster list, hence the range check and the fallback to the paragraph's style.
            line.ellipsisStyle = styleCluster < clusters.size()
                                     ? shaped.Glyphs[clusters[styleCluster].g0].Style
                                 : shaped.Paragraphs.empty() ? uint16_t{0}
                                                             : shaped.Paragraphs.back().Style;
            float advance = 0;
            uint32_t glyph = 0;
            int count = 0;
            FontId font = NoFont;
            ellipsisFor(line.ellipsisStyle, advance, glyph, count, font);
            // Removes clusters from the end until the ellipsis fits. In a width of 100, a line of
            // 90 with an ellipsis of 15 loses a cluster of 10 and ends at 95. If even the bare
            // ellipsis is too wide, it is shown anyway.
            while (line.end > line.c0 && line.width + advance > rect.x + Epsilon) {
                --line.end;
                line.width -= clusters[line.end].advance;
            }
            // Spaces now at the end go too, so the ellipsis sits directly against the last word.
            while (line.end > line.c0 && clusters[line.end - 1].space)
                line.width -= clusters[--line.end].advance;
            // Repeated subtraction can leave a tiny negative rest, which is cut to 0 before the
            // ellipsis is added.
            line.width = std::max(0.0f, line.width) + advance;
            line.ellipsis = true;
            out.Truncated = true;
        }
    }

    // Placement.
    float total = 0, widest = 0;
    for (const Line& l : lines) {
        total += LineHeight(l.px, style);
        widest = std::max(widest, l.width);
    }
    out.Size = {widest, total};
    // An infinite side has no edge to align to, so the text's own extent takes its place.
    const float boxW = std::isfinite(rect.x) ? rect.x : widest;
    const float boxH = std::isfinite(rect.y) ? rect.y : total;
    float top = 0;
    // Text taller than the box gets a negative top: 80 px of lines in a box of 50 start at -15 and
    // stick out equally on both sides.
    if (style.VAlign == VerticalAlign::Middle) top = (boxH - total) * 0.5f;
    if (style.VAlign == VerticalAlign::Bottom) top = boxH - total;
    top = Snap(top, style.PixelSnap);

    struct Placed {
        FontId font;
        uint32_t glyph;
        float px, x, y;
        uint16_t style;
    };
    std::vector<Placed> placed;
    placed.reserve(shaped.Glyphs.size() + 3);
    std::vector<size_t> lineFirst;
    for (const Line& l : lines) {
        TextLine tl;
        tl.Top = top;
        tl.Height = LineHeight(l.px, style);
        const float natural = metrics.LineHeight() * l.px;
        // Extra line spacing is split evenly above and below the glyphs: a natural height of 20 in
        // a line of 30 moves the baseline down by 5. A spacing below 1 moves it up in the same
        // way.
        tl.Baseline = Snap(top + (tl.Height - natural) * 0.5f + metrics.Ascender * l.px, style.PixelSnap);
        tl.Width = l.width;
        float x = 0;
        if (style.HAlign == HorizontalAlign::Center) x = (boxW - l.width) * 0.5f;
        if (style.HAlign == HorizontalAlign::Right) x = boxW - l.width;
        tl.X = Snap(x, style.PixelSnap);
        lineFirst.push_back(placed.size());
        float pen = 0;
        for (uint32_t c = l.c0; c < l.end; ++c) {
            const Cluster& cl = clusters[c];
            for (uint32_t g = cl.g0; g < cl.g1; ++g) {
                const ShapedGlyph& sg = shaped.Glyphs[g];
                // Font offsets point up while layout y grows downwards, so OffsetY is subtracted
                // from the baseline.
                placed.push_back({sg.Font, sg.Glyph, cl.px, tl.X + pen + sg.OffsetX * cl.px,
                                  tl.Baseline - sg.OffsetY * cl.px, sg.Style});
                pen += sg.Advance * cl.px;
            }
        }
        if (l.ellipsis) {
            float advance = 0;
            uint32_t glyph = 0;
            int count = 0;
            FontId font = NoFont;
            ellipsisFor(l.ellipsisStyle, advance, glyph, count, font);
            const float px = shaped.Parsed.Styles[l.ellipsisStyle].SizeFor(size);
            for (int k = 0; k < count; ++k) {
                placed.push_back({font, glyph, px, tl.X + pen, tl.Baseline, l.ellipsisStyle});
                pen += advance / static_cast<float>(count);
            }
        }
        out.Lines.push_back(tl);
        top += tl.Height;
    }
    lineFirst.push_back(placed.size());

    // Quads. Adding glyphs can clear a full atlas, which makes the quads made
    // so far stale: then run once more on the emptied atlas.
    const float pageSize = static_cast<float>(atlas.PageSize());
    // Positions are already final in placed, so a second attempt repeats just the image lookups
    // and the quads. An unchanged generation proves that no quad of this pass refers to a cleared
    // atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas.Generation();
        out.Quads.clear();
        for (size_t li = 0; li < out.Lines.size(); ++li) {
            out.Lines[li].FirstQuad = static_cast<int>(out.Quads.size());
            for (size_t i = lineFirst[li]; i < lineFirst[li + 1]; ++i) {
                const Placed& p = placed[i];
                if (p.font == NoFont) continue;
                const int raster = RasterSizeFor(p.px);
                const AtlasGlyph* img = GlyphImage(p.font, p.glyph, raster);
                // Glyphs without a page get no quad. Their advance is already part of the
                // positions, so the gap they leave remains.
                if (!img || img->Page < 0) continue;
                // Brings the bucket image back to the wanted size: 300 px text uses the 256 px
                // image at a scale of about 1.17.
                const float scale = p.px / static_cast<float>(raster);
                const RichStyle& rs = shaped.Parsed.Styles[p.style];
                GlyphQuad q;
                q.X = Snap(p.x, style.PixelSnap) + static_cast<float>(img->BearingX) * scale;
                q.Y = Snap(p.y, style.PixelSnap) - static_cast<float>(img->BearingY) * scale;
                q.W = static_cast<float>(img->Rect.W) * scale;
                q.H = static_cast<float>(img->Rect.H) * scale;
                q.U0 = static_cast<float>(img->Rect.X) / pageSize;
                q.V0 = static_cast<float>(img->Rect.Y) / pageSize;
                q.U1 = static_cast<float>(img->Rect.X + img->Rect.W) / pageSize;
                q.V1 = static_cast<float>(img->Rect.Y + img->Rect.H) / pageSize;
                q.Page = img->Page;
                // A colour tag replaces the label's colour but its alpha is multiplied by the
                // label's, so fading a label also fades its coloured parts.
                q.Color = rs.HasColor
                              ? glm::vec4(rs.Color.r, rs.Color.g, rs.Color.b, rs.Color.a * style.Color.a)
                              : style.Color;
                q.IsColor = img->Color;
                // Images with their own colours are drawn with a white tint, which leaves them
                // unchanged, and keep just the alpha.
                if (q.IsColor) q.Color = {1, 1, 1, q.Color.a};
                q.Font = p.font;
                q.Glyph = p.glyph;
                out.Quads.push_back(q);
            }
            // Counted from the quads rather than the glyphs, since some glyphs were skipped above.
            out.Lines[li].QuadCount = static_cast<int>(out.Quads.size()) - out.Lines[li].FirstQuad;
        }
        out.AtlasGeneration = atlas.Generation();
        if (atlas.Generation() == generation) break;
        if (attempt == 1)
            Log::Warn("Text: a text needs more glyph images than the atlas holds; some glyphs are stale");
    }
    return out;
}

} // namespace Engine::Text
