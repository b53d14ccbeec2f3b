/*
 * Draws a small character set from line strokes into a one-row atlas at construction, then lays
 * text out as textured quads. For each pixel, the distance to the nearest stroke decides between
 * white fill, dark rim and transparency. A character's index in Characters picks both the cell it
 * is drawn into and the texture coordinates Layout gives it. The cell size, scale and origin
 * constants are likewise shared by drawing and layout, so the two stay aligned when these change.
 */
#include "engine/render/FallbackDigitFont.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Engine::Render {
namespace {

// Glyph space: x 0..1, y 0..1.6 (the digit height), y up.
constexpr float GlyphHeight = 1.6f;
constexpr int CellW = 56, CellH = 72;
constexpr float PixelsPerUnit = 27.0f;
// Centres the glyph box in its cell, leaving 14.5 pixels at the sides and 14.4 above and below.
// Stroke radius (about 4.5 pixels), rim and soft edge need about 8 of these; anything wider than
// the margin would be cut off at the cell border.
constexpr float OriginX = (CellW - PixelsPerUnit) * 0.5f,
                OriginY = (CellH - GlyphHeight * PixelsPerUnit) * 0.5f;
constexpr float StrokeRadius = 0.165f; // in glyph units
constexpr float RimPixels = 3.0f;

using Polyline = std::vector<glm::vec2>;

// Yields steps + 1 points, both ends included. Angles run counterclockwise from +x, so a fromDeg
// above toDeg draws clockwise.
Polyline Arc(glm::vec2 c, float r, float fromDeg, float toDeg, int steps = 16) {
    Polyline p;
    for (int i = 0; i <= steps; ++i) {
        float a = glm::radians(fromDeg + (toDeg - fromDeg) * i / steps);
        p.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return p;
}

// Neighbouring points are drawn as segments, so the gap between the end of a and the start of b
// becomes a straight line.
Polyline Join(Polyline a, const Polyline& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Separate polylines are not connected to each other. An unlisted character has no strokes and
// leaves its cell transparent.
std::vector<Polyline> Strokes(char ch) {
    switch (ch) {
    case '0':
        // The top arc ends at the left and the bottom arc starts there, so joining them draws the
        // left side; the last point closes the right side.
        return {
            Join(Join(Arc({0.5f, 1.1f}, 0.5f, 0, 180), Arc({0.5f, 0.5f}, 0.5f, 180, 360)), {{1.0f, 1.1f}})};
    case '1':
        return {{{0.22f, 1.3f}, {0.6f, 1.6f}, {0.6f, 0.0f}}};
    case '2':
        return {Join(Arc({0.5f, 1.12f}, 0.46f, 160, -35), {{0.02f, 0.0f}, {1.0f, 0.0f}})};
    case '3':
        return {Join(Arc({0.5f, 1.2f}, 0.4f, 150, -90), Arc({0.5f, 0.42f}, 0.42f, 90, -155))};
    case '4':
        return {{{0.78f, 0.0f}, {0.78f, 1.6f}, {0.0f, 0.45f}, {1.0f, 0.45f}}};
    case '5':
        return {Join({{0.95f, 1.6f}, {0.12f, 1.6f}, {0.05f, 0.92f}}, Arc({0.5f, 0.52f}, 0.5f, 128, -155))};
    case '6':
        return {Arc({0.5f, 0.5f}, 0.5f, 0, 360, 24), Arc({1.0f, 0.55f}, 0.98f, 180, 103)};
    case '7':
        return {{{0.0f, 1.6f}, {1.0f, 1.6f}, {0.38f, 0.0f}}};
    case '8':
        return {Arc({0.5f, 1.22f}, 0.38f, 0, 360, 24), Arc({0.5f, 0.45f}, 0.45f, 0, 360, 24)};
    case '9':
        return {Arc({0.5f, 1.1f}, 0.5f, 0, 360, 24), Arc({0.0f, 1.05f}, 0.98f, 0, -77)};
    case '.':
        // Two equal points make one zero-length segment, which draws a round dot; a single point
        // would make no segment at all.
        return {{{0.5f, 0.0f}, {0.5f, 0.0f}}};
    case '-':
        return {{{0.15f, 0.8f}, {0.85f, 0.8f}}};
    case '+':
        return {{{0.5f, 0.42f}, {0.5f, 1.18f}}, {{0.12f, 0.8f}, {0.88f, 0.8f}}};
    case 'K':
        return {
            {{0.05f, 0.0f}, {0.05f, 1.6f}}, {{0.95f, 1.6f}, {0.1f, 0.62f}}, {{0.38f, 0.92f}, {0.95f, 0.0f}}};
    case 'M':
        return {{{0.0f, 0.0f}, {0.0f, 1.6f}, {0.5f, 0.7f}, {1.0f, 1.6f}, {1.0f, 0.0f}}};
    case 'B':
        return {
            Join(Join({{0.05f, 0.84f}, {0.05f, 1.6f}, {0.55f, 1.6f}}, Arc({0.55f, 1.22f}, 0.38f, 90, -90)),
                 {{0.05f, 0.84f}}),
            Join(Join({{0.05f, 0.84f}, {0.55f, 0.84f}}, Arc({0.55f, 0.42f}, 0.42f, 90, -90)),
                 {{0.05f, 0.0f}, {0.05f, 0.84f}})};
    default:
        return {};
    }
}

// Advances are in glyph units; 1.28 leaves a gap of 0.28 between boxes one unit wide.
float Advance(char ch) {
    return ch == '.' ? 0.62f : ch == '1' ? 1.0f : 1.28f;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping t to the segment's ends gives strokes round caps. The length test avoids dividing
    // by zero for the dot.
    float t = len2 > 1e-9f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

} // namespace

FallbackDigitFont::FallbackDigitFont() : atlas(CellW * static_cast<int>(Characters.size()), CellH) {
    Image& img = atlas.Pixels();
    for (size_t g = 0; g < Characters.size(); ++g) {
        auto strokes = Strokes(Characters[g]);
        for (int y = 0; y < CellH; ++y) {
            for (int x = 0; x < CellW; ++x) {
                // Samples the pixel's centre. Row 0 is the bottom of the cell, matching the v of 0
                // Layout gives the lower corner.
                glm::vec2 p((x + 0.5f - OriginX) / PixelsPerUnit, (y + 0.5f - OriginY) / PixelsPerUnit);
                float d = 1e9f;
                for (auto& s : strokes)
                    for (size_t i = 0; i + 1 < s.size(); ++i)
                        d = std::min(d, SegmentDistance(p, s[i], s[i + 1]));
                float px = (d - StrokeRadius) * PixelsPerUnit; // signed distance to the stroke edge, pixels
                // The edge fades over one pixel: px of -0.5, 0 and 0.5 give 1, 0.5 and 0.
                float fill = glm::clamp(0.5f - px, 0.0f, 1.0f);
                float rim = glm::clamp(0.5f - (px - RimPixels), 0.0f, 1.0f);
                float alpha = std::max(fill, rim * 0.85f);
                // Dividing by alpha makes value times alpha equal fill, as for white laid over a
                // black rim with straight alpha. On the stroke edge, fill 0.5 and alpha 0.85 give
                // value 0.588, stored as 150 and 217.
                float value = alpha > 0.0f ? fill / std::max(alpha, 1e-4f) : 0.0f;
                uint8_t v = static_cast<uint8_t>(std::lround(glm::clamp(value, 0.0f, 1.0f) * 255.0f));
                img.Set(static_cast<int>(g) * CellW + x, y,
                        {v, v, v, static_cast<uint8_t>(std::lround(alpha * 255.0f))});
            }
        }
    }
    atlas.MarkDirty(0, 0, img.Width, img.Height);
}

// The height is that of a digit, not of the quad, which also covers the cell's margins and is 72 /
// 43.2, about 1.67 times, as tall.
std::vector<GlyphQuad> FallbackDigitFont::Layout(std::string_view text, float height,
                                                 const glm::vec4& color) const {
    std::vector<GlyphQuad> quads;
    float scale = height / GlyphHeight; // world units per glyph unit
    float cellW = CellW / PixelsPerUnit * scale, cellH = CellH / PixelsPerUnit * scale;
    float pen = 0.0f;
    float atlasW = static_cast<float>(atlas.Width());
    for (char ch : text) {
        size_t g = Characters.find(ch);
        // Characters outside the set are skipped without moving the pen, so they leave no gap.
        if (g == std::string_view::npos) continue;
        float adv = Advance(ch);
        // The glyph's 0..1 box sits centred in its advance.
        float left = pen + (adv - 1.0f) * 0.5f * scale - OriginX / PixelsPerUnit * scale;
        GlyphQuad q;
        q.Min = {left, -OriginY / PixelsPerUnit * scale};
        q.Max = {left + cellW, q.Min.y + cellH};
        q.UvMin = {g * CellW / atlasW, 0.0f};
        q.UvMax = {(g + 1) * CellW / atlasW, 1.0f};
        q.Color = color;
        quads.push_back(q);
        pen += adv * scale;
    }
    // Centre the run on the origin: horizontally by the advances, vertically by the digit height.
    for (auto& q : quads) {
        // The pen now holds the full width, which is why centring needs a second pass. For "10" at
        // height 1.6 the advances sum to 2.28, so the quads move left by 1.14 and down by 0.8.
        q.Min -= glm::vec2(pen * 0.5f, height * 0.5f);
        q.Max -= glm::vec2(pen * 0.5f, height * 0.5f);
    }
    return quads;
}

} // namespace Engine::Render
