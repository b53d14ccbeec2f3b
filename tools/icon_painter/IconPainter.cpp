// Paints the perk icons (assets/Sprites/Perks/*.png) from simple shapes, so they can be redrawn at any
// size and tuned here rather than in a paint program:
//     build/debug/tools/tool_icon_painter [--size 192] [--out assets/Sprites/Perks]
// Each icon is a few signed-distance shapes (circles, rounded boxes, capsules, polygons, rings) filled
// with a top-to-bottom gradient and rimmed in a dark outline, so it reads on the purple icon disc of the
// perk cards at any size. Coordinates are in a unit square, y down.
#include "engine/render/Image.h"

#include <CLI/CLI.hpp>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;

// ---------------------------------------------------------------------------------------------
// Shapes (negative inside)

Sdf Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
Sdf Ring(vec2 c, float r, float halfWidth) {
    // Distance to the circle line less the half width: r 0.2 with halfWidth 0.04 covers radii 0.16
    // to 0.24.
    return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; };
}
// `half` is the full half size, rounded corners included, so `radius` should not exceed its
// smaller side.
Sdf Box(vec2 c, vec2 half, float radius) {
    return [=](vec2 p) {
        // Shrinks the box by the corner radius; subtracting the radius again below grows it back
        // with round corners.
        const vec2 q = glm::abs(p - c) - half + vec2(radius);
        // The length term is the distance outside the shrunken box, the min term the negative
        // depth inside it; one of them is zero at any point.
        return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf Capsule(vec2 a, vec2 b, float r) {
    return [=](vec2 p) {
        const vec2 pa = p - a, ba = b - a;
        // Where p projects onto the segment, held to its ends, which makes the caps round. The
        // points a and b must differ, or this divides zero by zero.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
// Takes the corners in order, in either direction, and may be concave; the last corner is joined
// to the first. It needs at least one corner, since v[0] is read up front.
Sdf Polygon(std::vector<vec2> v) {
    return [v = std::move(v)](vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        // j trails i by one and starts at the last corner, so the closing edge is handled first.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const vec2 e = v[j] - v[i], w = p - v[i];
            // Vector from the nearest point of this edge to p. Squared lengths are compared, so
            // one square root at the end is enough.
            const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // c1 and c2 tell whether the edge spans p's height, c3 on which side of it p lies.
            // Each crossing flips the sign, so an odd number of them means inside, which is
            // negative.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
/// A star of `points` tips between radii `inner` and `outer`, the first tip straight up.
Sdf Star(vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate half a tip apart: 5 points give a step of 36 degrees. Angle 0
        // is (0, -1), which is up with y down, and a positive `turn` leans the star clockwise.
        const float a = turn + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + r * vec2(std::sin(a), -std::cos(a)));
    }
    return Polygon(std::move(v));
}
// The result holds its own copies of both shapes, as Cut and Intersect do, so they can be built
// from temporaries.
Sdf Union(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::min(a(p), b(p)); };
}
// Inside `a` and outside `b`. Combined shapes do not give the exact distance everywhere, but the
// edge stays at zero, and that is where coverage is worked out.
Sdf Cut(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), b(p)); };
}

// ---------------------------------------------------------------------------------------------
// Painting

vec4 Hex(unsigned rgb, float a = 1.0f) {
    // Reads 0xRRGGBB: 0x2a6cf0 gives 42, 108 and 240, each divided by 255. Alpha stays straight
    // here; Paint multiplies it in.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

const vec4 kRim = Hex(0x1b0f38);
// In units of the square, so it scales with the icon: about 6.7 pixels at size 192.
constexpr float kRimWidth = 0.035f;

// Layers shapes in call order, each new one over the earlier ones, so the order of calls in an
// icon decides what hides what. Pixels are premultiplied with y down until ToImage converts them.
class Canvas {
public:
    explicit Canvas(int size) : size(size), pixels(static_cast<size_t>(size) * size, vec4(0.0f)) {}

    /// Fills the shape with a gradient from `top` to `bottom` (over its own height) and a dark rim.
    void Fill(const Sdf& shape, vec4 top, vec4 bottom, float rim = kRimWidth) {
        // The shape's vertical extent, for the gradient.
        float y0 = 1.0f, y1 = 0.0f;
        // Looks at each row but only every fourth column, to save shape calls. If no sample falls
        // inside, y0 stays at 1 and the whole shape gets the `top` colour.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; x += 4)
                if (shape(At(x, y)) < 0.0f) {
                    y0 = std::min(y0, At(x, y).y);
                    y1 = std::max(y1, At(x, y).y);
                }
        // Keeps a shape found on a single row from dividing by zero.
        const float span = std::max(y1 - y0, 1e-3f);
        // The rim is the same shape grown by `rim` and painted underneath, so it widens the icon
        // and shows through a translucent fill.
        if (rim > 0.0f) Paint([&](vec2 p) { return shape(p) - rim; }, [&](vec2) { return kRim; });
        Paint(shape,
              [&](vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / span, 0.0f, 1.0f)); });
    }
    /// A flat colour, no rim (highlights, details on top of a filled shape).
    void Flat(const Sdf& shape, vec4 colour) {
        Paint(shape, [&](vec2) { return colour; });
    }

    Engine::Render::Image ToImage() const {
        Engine::Render::Image img(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const vec4 c = pixels[static_cast<size_t>(y) * size + x];
                // Divides the alpha back out, with a guard for empty pixels.
                const vec4 straight = c.a > 0.0f ? vec4(vec3(c) / c.a, c.a) : vec4(0.0f);
                // Adding 0.5 rounds, since the conversion to bytes cuts off the fraction: 127.5
                // becomes 128.
                const glm::u8vec4 v(glm::clamp(straight * 255.0f + 0.5f, 0.0f, 255.0f));
                img.Set(x, size - 1 - y, v); // image rows are bottom-up
            }
        return img;
    }

private:
    using vec3 = glm::vec3;
    // Centre of the pixel in the unit square; at size 192 the first one lies at 0.5 / 192, about
    // 0.0026.
    vec2 At(int x, int y) const {
        return {(static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
    }
    void Paint(const Sdf& shape, const std::function<vec4(vec2)>& colour) {
        const float pixel = 1.0f / static_cast<float>(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const vec2 p = At(x, y);
                // One-pixel antialiasing: half covered on the edge, full half a pixel inside, none
                // half a pixel outside. This relies on the shape returning a distance in units of
                // the square.
                const float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                const vec4 c = colour(p);
                const float a = c.a * coverage;
                vec4& dst = pixels[static_cast<size_t>(y) * size + x]; // premultiplied
                dst = vec4(vec3(c) * a, a) + dst * (1.0f - a);
            }
    }

    int size;
    std::vector<vec4> pixels;
};

// ---------------------------------------------------------------------------------------------
// The icons

const vec4 kWhite = Hex(0xffffff), kShine = Hex(0xffffff, 0.55f);
// Each pair runs from the lighter top to the darker bottom of a gradient.
const vec4 kBlueTop = Hex(0x7fd8ff), kBlueBottom = Hex(0x2a6cf0);
const vec4 kGoldTop = Hex(0xffe98a), kGoldBottom = Hex(0xf2a516);
const vec4 kRedTop = Hex(0xff8a9a), kRedBottom = Hex(0xe0223f);
const vec4 kGreenTop = Hex(0x9cffb4), kGreenBottom = Hex(0x1fae55);
const vec4 kOrangeTop = Hex(0xffc06a), kOrangeBottom = Hex(0xf0561a);
const vec4 kGreyTop = Hex(0xe7e9f2), kGreyBottom = Hex(0x8d93ad);

void Ball(Canvas& c, vec2 at, float r, vec4 top = kBlueTop, vec4 bottom = kBlueBottom) {
    c.Fill(Circle(at, r), top, bottom);
    // The shine reaches about 0.8 r from the centre, so it stays within the ball at any radius.
    c.Flat(Circle(at + vec2(-0.35f, -0.38f) * r, r * 0.28f), kShine);
}

void Plus(Canvas& c, vec2 at, float r, vec4 top = kGreenTop, vec4 bottom = kGreenBottom) {
    // Both bars are joined before filling, so they share one gradient and one outline; filled
    // apart, the second bar's rim would cut across the first.
    c.Fill(Union(Box(at, {r, r * 0.36f}, r * 0.16f), Box(at, {r * 0.36f, r}, r * 0.16f)), top, bottom);
}

/// An arrow from `from` to `to` (a shaft and a head), filled.
Sdf Arrow(vec2 from, vec2 to, float width) {
    // The two ends must differ, since a zero vector has no direction to normalize.
    const vec2 d = glm::normalize(to - from), n(-d.y, d.x);
    const float head = width * 2.4f;
    // The shaft stops where the head begins, and its round cap hides inside the head. With width
    // 0.09 the head is 0.216 long, so an arrow should be longer than 2.4 widths.
    const vec2 base = to - d * head;
    return Union(Capsule(from, base, width * 0.5f),
                 Polygon({to, base + n * head * 0.75f, base - n * head * 0.75f}));
}

void AddBall(Canvas& c) {
    // The ball goes first so that the plus overlaps it.
    Ball(c, {0.44f, 0.56f}, 0.3f);
    Plus(c, {0.72f, 0.3f}, 0.16f);
}

void Lightning(Canvas& c, vec2 at, float s) {
    // Corners are given around (0, 0) with y from -0.5 to 0.5, so `s` is the bolt's full height.
    auto p = [&](float x, float y) { return at + vec2(x, y) * s; };
    c.Fill(Polygon({p(0.12f, -0.5f), p(-0.28f, 0.06f), p(-0.02f, 0.06f), p(-0.14f, 0.5f), p(0.3f, -0.1f),
                    p(0.04f, -0.1f), p(0.2f, -0.5f)}),
           kGoldTop, kGoldBottom);
}

void BallsSpeed(Canvas& c) {
    Lightning(c, {0.5f, 0.5f}, 0.78f);
}

void BigBalls(Canvas& c) {
    Ball(c, {0.5f, 0.52f}, 0.26f);
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and goes on in quarter turns, so the arrows point at the four
        // corners.
        const float a = 0.785398f + static_cast<float>(i) * 1.570796f;
        const vec2 d(std::cos(a), std::sin(a));
        // Begins 0.3 from the centre, just past the ball's radius and rim of 0.295.
        c.Fill(Arrow(vec2(0.5f, 0.52f) + d * 0.3f, vec2(0.5f, 0.52f) + d * 0.44f, 0.045f), kWhite, kGreyTop,
               0.025f);
    }
}

void BouncyFloor(Canvas& c) {
    c.Fill(Box({0.5f, 0.84f}, {0.36f, 0.05f}, 0.04f), kGreyTop, kGreyBottom);
    // A spring under the ball.
    std::vector<vec2> zig{{0.5f, 0.79f}};
    // Zigzags upwards between x 0.38 and 0.62, with y going 0.76, 0.71, 0.66, 0.61.
    for (int i = 0; i < 4; ++i)
        zig.push_back({i % 2 == 0 ? 0.38f : 0.62f, 0.76f - 0.05f * static_cast<float>(i)});
    Sdf spring = Capsule(zig[0], zig[1], 0.03f);
    // Five points make four segments; the first is already in `spring`. They are joined before the
    // fill so that no rim shows at the bends.
    for (size_t i = 1; i + 1 < zig.size(); ++i)
        spring = Union(spring, Capsule(zig[i], zig[i + 1], 0.03f));
    c.Fill(spring, kGreyTop, kGreyBottom, 0.025f);
    // The box covers y 0.03 to 0.47 and so keeps only the upper arc of the ring. The ball is
    // painted later and hides the middle of it.
    c.Fill(Intersect(Ring({0.5f, 0.62f}, 0.36f, 0.03f), Box({0.5f, 0.25f}, {0.5f, 0.22f}, 0.0f)), kWhite,
           kWhite, 0.02f);
    Ball(c, {0.5f, 0.38f}, 0.17f, kOrangeTop, kOrangeBottom);
}

void Coin(Canvas& c, vec2 at, float r) {
    c.Fill(Circle(at, r), kGoldTop, kGoldBottom);
    // The details are flat and sized by r, so coins of any radius look alike and their insides get
    // no dark rims.
    c.Flat(Ring(at, r * 0.72f, r * 0.06f), Hex(0xb86a00, 0.8f));
    c.Flat(Box(at, {r * 0.12f, r * 0.4f}, r * 0.08f), Hex(0xb86a00, 0.85f));
}

void Coins(Canvas& c) {
    // Later coins overlap earlier ones, so the topmost is also the one in front.
    Coin(c, {0.36f, 0.62f}, 0.22f);
    Coin(c, {0.64f, 0.5f}, 0.22f);
    Coin(c, {0.46f, 0.36f}, 0.2f);
}

void Burst(Canvas& c, vec2 at, float outer, vec4 top, vec4 bottom, int points = 8) {
    // The turn of 0.2 radians, about 11 degrees, tilts the first tip off the vertical.
    c.Fill(Star(at, outer, outer * 0.58f, points, 0.2f), top, bottom);
}

void Damage(Canvas& c) {
    Burst(c, {0.46f, 0.54f}, 0.36f, kRedTop, kRedBottom);
    c.Fill(Arrow({0.72f, 0.5f}, {0.72f, 0.14f}, 0.09f), kGreenTop, kGreenBottom, 0.03f);
}

void DoubleShot(Canvas& c) {
    for (float x : {0.34f, 0.66f}) {
        // The rim is switched off because it would show through this half-transparent trail.
        c.Fill(Capsule({x, 0.86f}, {x, 0.56f}, 0.05f), Hex(0xffffff, 0.2f), Hex(0xffffff, 0.75f), 0.0f);
        Ball(c, {x, 0.36f}, 0.15f);
    }
}

void Explosive(Canvas& c) {
    // The order matters: the box below covers the lower end of this line, and the burst, painted
    // last, covers its upper end.
    c.Fill(Capsule({0.6f, 0.3f}, {0.74f, 0.16f}, 0.035f), kGreyTop, kGreyBottom, 0.02f);
    c.Fill(Circle({0.44f, 0.58f}, 0.3f), Hex(0x5a5f7a), Hex(0x1f2236));
    c.Fill(Box({0.63f, 0.36f}, {0.07f, 0.07f}, 0.02f), Hex(0x7a809c), Hex(0x3a3e57), 0.025f);
    c.Flat(Circle({0.34f, 0.48f}, 0.07f), Hex(0xffffff, 0.4f));
    Burst(c, {0.78f, 0.13f}, 0.11f, kGoldTop, kOrangeBottom, 6);
}

Sdf Heart(vec2 at, float s) {
    // Two circles form the lobes and a triangle the point. The circles reach 0.43 s to each side
    // and the triangle 0.42 s, so the sides meet almost flush.
    return Union(
        Union(Circle(at + vec2(-0.2f, -0.1f) * s, 0.23f * s), Circle(at + vec2(0.2f, -0.1f) * s, 0.23f * s)),
        Polygon({at + vec2(-0.42f, 0.0f) * s, at + vec2(0.42f, 0.0f) * s, at + vec2(0.0f, 0.42f) * s}));
}

void Health(Canvas& c) {
    c.Fill(Heart({0.48f, 0.5f}, 0.95f), kRedTop, kRedBottom);
    c.Flat(Circle({0.36f, 0.4f}, 0.06f), kShine);
    Plus(c, {0.74f, 0.72f}, 0.14f);
}

void LongAim(Canvas& c) {
    for (int i = 0; i < 4; ++i) {
        // Four dashes starting at y 0.9, 0.78, 0.66 and 0.54, each running 0.05 upwards.
        const float y = 0.9f - 0.12f * static_cast<float>(i);
        c.Fill(Capsule({0.5f, y}, {0.5f, y - 0.05f}, 0.035f), kWhite, kWhite, 0.02f);
    }
    // Painted after the dashes, as the ring reaches down to y 0.52 and must cover the end of the
    // last one.
    c.Fill(Ring({0.5f, 0.28f}, 0.2f, 0.04f), kRedTop, kRedBottom, 0.025f);
    c.Fill(Circle({0.5f, 0.28f}, 0.08f), kRedTop, kRedBottom, 0.025f);
}

void Block(Canvas& c, vec2 at, float s, vec4 top, vec4 bottom) {
    // `s` is half the side, so a block of 0.18 is 0.36 wide.
    c.Fill(Box(at, {s, s}, s * 0.22f), top, bottom);
    c.Flat(Box(at + vec2(0.0f, -s * 0.55f), {s * 0.7f, s * 0.16f}, s * 0.12f), Hex(0xffffff, 0.35f));
}

void PushBack(Canvas& c) {
    Block(c, {0.5f, 0.32f}, 0.18f, kRedTop, kRedBottom);
    c.Fill(Arrow({0.5f, 0.9f}, {0.5f, 0.56f}, 0.09f), kWhite, kGreyTop, 0.03f);
}

void SlowDown(Canvas& c) {
    c.Fill(Circle({0.5f, 0.54f}, 0.34f), kBlueTop, kBlueBottom);
    // Smaller than the disc beneath by 0.07, which leaves that much of the blue as a frame.
    c.Flat(Circle({0.5f, 0.54f}, 0.27f), Hex(0xf3f7ff));
    c.Fill(Box({0.5f, 0.14f}, {0.09f, 0.05f}, 0.03f), kGreyTop, kGreyBottom, 0.025f);
    c.Flat(Capsule({0.5f, 0.54f}, {0.5f, 0.36f}, 0.03f), kRim);
    c.Flat(Capsule({0.5f, 0.54f}, {0.63f, 0.6f}, 0.03f), kRim);
    // Last, to hide the joint of the two lines.
    c.Flat(Circle({0.5f, 0.54f}, 0.04f), kRedBottom);
}

void HeavyDamage(Canvas& c) {
    // A hammer over a cracked block.
    Block(c, {0.42f, 0.7f}, 0.16f, kRedTop, kRedBottom);
    // Comes before the head, which covers its upper end at (0.5, 0.3).
    c.Fill(Capsule({0.78f, 0.62f}, {0.5f, 0.3f}, 0.05f), Hex(0xd9a066), Hex(0x8a5a2b), 0.03f);
    c.Fill(Polygon({{0.24f, 0.34f}, {0.42f, 0.12f}, {0.62f, 0.28f}, {0.44f, 0.5f}}), kGreyTop, kGreyBottom);
}

void MegaBlast(Canvas& c) {
    Burst(c, {0.5f, 0.52f}, 0.44f, kGoldTop, kOrangeBottom, 10);
    // Both stars share the same turn, but with 10 and 7 points only their first tips line up.
    Burst(c, {0.5f, 0.52f}, 0.24f, kRedTop, kRedBottom, 7);
    c.Flat(Circle({0.5f, 0.52f}, 0.08f), Hex(0xfff6c8));
}

void GoldRush(Canvas& c) {
    c.Fill(Union(Ring({0.22f, 0.34f}, 0.1f, 0.035f), Ring({0.78f, 0.34f}, 0.1f, 0.035f)), kGoldTop,
           kGoldBottom, 0.025f);
    // The box starts at the circle's centre height, y 0.22, so just the lower half of the circle
    // is kept; the second box adds the lip.
    c.Fill(Union(Intersect(Circle({0.5f, 0.22f}, 0.3f), Box({0.5f, 0.37f}, {0.3f, 0.15f}, 0.0f)),
                 Box({0.5f, 0.2f}, {0.3f, 0.05f}, 0.02f)),
           kGoldTop, kGoldBottom);
    // Starts at y 0.54 while the bowl ends at 0.52; the 0.035 rims close the small gap.
    c.Fill(Box({0.5f, 0.64f}, {0.06f, 0.1f}, 0.02f), kGoldTop, kGoldBottom);
    c.Fill(Box({0.5f, 0.82f}, {0.2f, 0.07f}, 0.03f), kGoldTop, kGoldBottom);
    c.Flat(Star({0.5f, 0.36f}, 0.1f, 0.045f, 5), Hex(0xffffff, 0.85f));
}

void EmergencyPush(Canvas& c) {
    c.Fill(Polygon({{0.5f, 0.1f}, {0.92f, 0.84f}, {0.08f, 0.84f}}), kGoldTop, kOrangeBottom);
    c.Flat(Capsule({0.5f, 0.36f}, {0.5f, 0.6f}, 0.05f), kRim);
    c.Flat(Circle({0.5f, 0.72f}, 0.05f), kRim);
}

void TurboBalls(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        const float y = 0.38f + 0.14f * static_cast<float>(i);
        // The middle streak starts 0.06 further right than the other two. The ball is painted next
        // and overlaps their right ends.
        c.Fill(Capsule({0.1f + 0.06f * static_cast<float>(i % 2), y}, {0.4f, y}, 0.035f), kWhite, kWhite,
               0.02f);
    }
    Ball(c, {0.62f, 0.52f}, 0.24f, kOrangeTop, kOrangeBottom);
    Lightning(c, {0.63f, 0.52f}, 0.34f);
}

void ArtistBonus(Canvas& c) {
    // The hole is cut from the shape itself, so it stays transparent. The rim grows into it and
    // narrows the clear part from radius 0.08 to 0.045.
    const Sdf palette =
        Cut(Union(Circle({0.5f, 0.52f}, 0.38f), Circle({0.3f, 0.72f}, 0.18f)), Circle({0.62f, 0.72f}, 0.08f));
    c.Fill(palette, Hex(0xf5deb3), Hex(0xc98e4f));
    const std::pair<vec2, unsigned> dots[] = {{{0.34f, 0.4f}, 0xff4d6d},
                                              {{0.5f, 0.28f}, 0xffd23f},
                                              {{0.68f, 0.38f}, 0x3ee07a},
                                              {{0.36f, 0.6f}, 0x3a9dff}};
    for (const auto& [at, rgb] : dots)
        c.Fill(Circle(at, 0.075f), Hex(rgb), Hex(rgb), 0.02f);
}

// `file` is the PNG's name without its extension and may differ from the function's name. A new
// icon needs a paint function and an entry in kIcons.
struct Icon {
    const char* file;
    void (*paint)(Canvas&);
};

const Icon kIcons[] = {
    {"AddBall", AddBall},
    {"BallsSpeed", BallsSpeed},
    {"BigBalls", BigBalls},
    {"BouncyFloor", BouncyFloor},
    {"Coins", Coins},
    {"Damage", Damage},
    {"DoubleShot", DoubleShot},
    {"ExplosiveBalls", Explosive},
    {"Health", Health},
    {"LongAim", LongAim},
    {"PushBack", PushBack},
    {"SlowDown", SlowDown},
    {"HeavyDamage", HeavyDamage},
    {"MegaBlast", MegaBlast},
    {"GoldRush", GoldRush},
    {"EmergencyPush", EmergencyPush},
    {"TurboBalls", TurboBalls},
    {"ArtistBonus", ArtistBonus},
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Paints the perk icons."};
    int size = 192;
    std::string out = std::string(ORVANE_DEFAULT_ASSETS_DIR) + "/Sprites/Perks";
    app.add_option("--size", size, "Width and height of each icon, pixels")->check(CLI::Range(16, 1024));
    app.add_option("--out", out, "Folder the PNG files go to");
    std::string sheet;
    app.add_option("--sheet", sheet,
                   "Also writes every icon on the cards' purple disc into one PNG, to look at");
    CLI11_PARSE(app, argc, argv);
    std::filesystem::create_directories(out);
    int failures = 0;
    constexpr int kColumns = 6;
    const int count = static_cast<int>(std::size(kIcons));
    // Rounds up, so a last row that is not full still gets its space: 18 icons give 3 rows, 19
    // would give 4.
    const int rows = (count + kColumns - 1) / kColumns;
    // Built even without --sheet; that option only decides whether it is saved.
    Engine::Render::Image preview(kColumns * size, rows * size, {24, 18, 48, 255});
    for (int i = 0; i < count; ++i) {
        const Icon& icon = kIcons[i];
        // A fresh, transparent canvas for each icon, so nothing carries over from the one before.
        Canvas canvas(size);
        icon.paint(canvas);
        const Engine::Render::Image image = canvas.ToImage();
        const std::filesystem::path file = std::filesystem::path(out) / (std::string(icon.file) + ".png");
        if (image.SavePng(file))
            std::printf("%s\n", file.string().c_str());
        else
            ++failures;
        // On the sheet: the purple disc of the cards, the icon inset as the cards inset it.
        const int ox = (i % kColumns) * size, oy = (rows - 1 - i / kColumns) * size;
        const float r = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
                // Pixels outside the disc keep the dark background of the sheet.
                if (d < r - 1.0f) preview.Set(ox + x, oy + y, {122, 74, 214, 255});
                // Shrinks the icon to 10/12 of its tile with a margin of 1/12, taking the nearest
                // pixel. At size 192, x 16 reads column 0, x 175 reads column 190, and x 176 gives
                // 192, which the test below rejects.
                const int ix = (x - size / 12) * 12 / 10, iy = (y - size / 12) * 12 / 10;
                const glm::vec4 c = image.AtFloat(ix, iy);
                const glm::vec4 under = preview.AtFloat(ox + x, oy + y);
                // Image colours are straight, so mixing by alpha is enough, and the sheet itself
                // stays opaque.
                if (ix >= 0 && iy >= 0 && ix < size && iy < size && c.a > 0.0f)
                    preview.Set(ox + x, oy + y,
                                glm::u8vec4(glm::mix(under, glm::vec4(glm::vec3(c), 1.0f), c.a) * 255.0f));
            }
    }
    if (!sheet.empty() && !preview.SavePng(sheet)) ++failures;
    // A failed icon does not stop the rest, but it makes the exit code 1, as does a failed sheet.
    return failures == 0 ? 0 : 1;
}
