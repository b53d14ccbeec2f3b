#!/usr/bin/env python3
"""Draws the battle-pass season artwork into assets/Sprites/BattlePass/.

Each season gets a banner for its popups (Background), a badge for the lobby button (Icon) and the
icon of its experience (Experience). Shapes are drawn from distance functions with a one-pixel soft
edge, so the pictures stay clean when scaled. Standard library only:

    python3 tools/season_art.py [assets folder]
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(dst, src, coverage):
    """Source-over of a straight-alpha colour with a coverage factor."""
    sa = src[3] * coverage
    da = dst[3]
    out_a = sa + da * (1 - sa)
    if out_a <= 1e-6:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((s * sa + d * da * (1 - sa)) / out_a for s, d in zip(src[:3], dst[:3]))
    return rgb + (out_a,)


def coverage(distance, soft=1.0):
    return max(0.0, min(1.0, 0.5 - distance / soft))


# Distance functions (negative inside), in pixels.
def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_polygon(x, y, points):
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        if ex == 0 and ey == 0:
            continue
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def star_points(cx, cy, outer, inner, count, turn=0.0):
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / count - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, count, turn=0.0):
    return [(cx + r * math.cos(turn + 2 * math.pi * i / count), cy + r * math.sin(turn + 2 * math.pi * i / count))
            for i in range(count)]


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [[fill for _ in range(width)] for _ in range(height)]

    def gradient(self, top, bottom):
        for y in range(self.height):
            c = mix(top, bottom, y / max(1, self.height - 1))
            self.px[y] = [c for _ in range(self.width)]

    def shape(self, sdf, colour, box=None, shade=None):
        """Paints where sdf(x, y) < 0; `shade(x, y)` may vary the colour; `box` limits the work."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        for y in range(y0, y1):
            row = self.px[y]
            for x in range(x0, x1):
                c = coverage(sdf(x + 0.5, y + 0.5))
                if c > 0:
                    row[x] = over(row[x], shade(x + 0.5, y + 0.5) if shade else colour, c)

    def save(self, path):
        write_png(path, self.width, self.height, self.px)


def iso_cube(canvas, cx, cy, size, top, left, right):
    """A cube seen from above a corner: three rhombi."""
    h = size * 0.5
    up = (cx, cy - size)
    ul, ur = (cx - size * 0.87, cy - h), (cx + size * 0.87, cy - h)
    mid = (cx, cy)
    dl, dr = (cx - size * 0.87, cy + h), (cx + size * 0.87, cy + h)
    down = (cx, cy + size)
    box = (cx - size, cy - size - 1, cx + size + 1, cy + size + 1)
    canvas.shape(lambda x, y: sd_polygon(x, y, [up, ur, mid, ul]), top, box)
    canvas.shape(lambda x, y: sd_polygon(x, y, [ul, mid, down, dl]), left, box)
    canvas.shape(lambda x, y: sd_polygon(x, y, [mid, ur, dr, down]), right, box)


def sparkle(canvas, cx, cy, r, colour):
    pts = star_points(cx, cy, r, r * 0.28, 4)
    canvas.shape(lambda x, y: sd_polygon(x, y, pts), colour, (cx - r, cy - r, cx + r, cy + r))


def flame_points(cx, cy, w, h, steps=32):
    """A flame of height h standing on (cx, cy + h / 2): round at the foot, its tip leaning right."""
    norm = 0.294 ** 0.5 * (1 - 0.294) ** 1.2
    right, left = [], []
    for i in range(steps + 1):
        u = i / steps
        half = w * (u ** 0.5) * (1 - u) ** 1.2 / norm * 0.5
        lean = w * 0.22 * u * u
        y = cy + h * 0.5 - u * h
        right.append((cx + lean + half, y))
        left.append((cx + lean - half, y))
    return right + left[::-1]


def leaf_points(cx, cy, length, width, angle, steps=40):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        u = math.cos(t) * length * 0.5
        v = math.sin(t) * width * 0.5 * (1 - 0.25 * math.cos(t))
        pts.append((cx + u * math.cos(angle) - v * math.sin(angle), cy + u * math.sin(angle) + v * math.cos(angle)))
    return pts


SEASONS = [
    {
        "name": "Frost",
        "sky": ("#0d1d5c", "#3fa9f5"),
        "cube": ("#e9f7ff", "#8fd3ff", "#4b8fe0"),
        "accent": "#ffffff",
        "badge": ("#1a4fb0", "#79c2ff"),
        "symbol": "crystal",
    },
    {
        "name": "Ember",
        "sky": ("#3a0a2e", "#ff7a2f"),
        "cube": ("#ffe08a", "#ff9a3c", "#d4472a"),
        "accent": "#fff1b8",
        "badge": ("#b0301a", "#ffb347"),
        "symbol": "flame",
    },
    {
        "name": "Jungle",
        "sky": ("#0a2a1e", "#39c46a"),
        "cube": ("#dfffb0", "#7fe07a", "#2f9a55"),
        "accent": "#f4ffd6",
        "badge": ("#127a3a", "#8ef0a0"),
        "symbol": "leaf",
    },
]


def draw_symbol(canvas, kind, cx, cy, r, colour, edge):
    box = (cx - r * 1.3, cy - r * 1.3, cx + r * 1.3, cy + r * 1.3)
    if kind == "crystal":
        outline = regular_points(cx, cy, r * 1.08, 6, math.pi / 6)
        canvas.shape(lambda x, y: sd_polygon(x, y, outline), edge, box)
        body = regular_points(cx, cy, r * 0.9, 6, math.pi / 6)
        canvas.shape(lambda x, y: sd_polygon(x, y, body), colour, box)
        facet = [(cx, cy - r * 0.9), (cx + r * 0.78, cy - r * 0.45), (cx, cy), (cx - r * 0.78, cy - r * 0.45)]
        canvas.shape(lambda x, y: sd_polygon(x, y, facet), mix(colour, edge, 0.22), box)
        side = [(cx, cy), (cx + r * 0.78, cy - r * 0.45), (cx + r * 0.78, cy + r * 0.45), (cx, cy + r * 0.9)]
        canvas.shape(lambda x, y: sd_polygon(x, y, side), mix(colour, edge, 0.4), box)
    elif kind == "flame":
        outer = flame_points(cx - r * 0.1, cy - r * 0.05, r * 1.5, r * 2.3)
        canvas.shape(lambda x, y: sd_polygon(x, y, outer), edge, box)
        body = flame_points(cx - r * 0.1, cy + r * 0.02, r * 1.22, r * 2.0)
        canvas.shape(lambda x, y: sd_polygon(x, y, body), colour, box)
        core = flame_points(cx - r * 0.06, cy + r * 0.42, r * 0.62, r * 1.05)
        canvas.shape(lambda x, y: sd_polygon(x, y, core), mix(colour, edge, 0.35), box)
    else:
        outer = leaf_points(cx, cy, r * 2.3, r * 1.25, -math.pi / 4)
        canvas.shape(lambda x, y: sd_polygon(x, y, outer), edge, box)
        body = leaf_points(cx, cy, r * 2.0, r * 1.0, -math.pi / 4)
        canvas.shape(lambda x, y: sd_polygon(x, y, body), colour, box)
        vein = [(cx - r * 0.62, cy + r * 0.66), (cx - r * 0.56, cy + r * 0.72), (cx + r * 0.68, cy - r * 0.6),
                (cx + r * 0.62, cy - r * 0.66)]
        canvas.shape(lambda x, y: sd_polygon(x, y, vein), mix(colour, edge, 0.6), box)


def background(season, path):
    w, h = 512, 200
    k = h / 256  # the layout was drawn for a 256 px banner
    c = Canvas(w, h)
    c.gradient(hex_colour(season["sky"][0]), hex_colour(season["sky"][1]))
    # Soft light behind the middle.
    glow = hex_colour(season["accent"], 0.22)
    c.shape(lambda x, y: sd_circle(x, y, w * 0.5, h * 0.62, 110) / 60.0, glow)
    top, left, right = (hex_colour(x) for x in season["cube"])
    # A little block of cubes like the ones in the levels, larger in front.
    for cx, cy, s in [(70, 200, 34), (150, 214, 42), (362, 214, 42), (442, 200, 34), (256, 206, 56),
                      (110, 120, 20), (402, 120, 20), (200, 96, 14), (312, 96, 14)]:
        iso_cube(c, cx, cy * k, s * k, top, left, right)
    accent = hex_colour(season["accent"])
    for cx, cy, r in [(40, 40, 12), (470, 54, 15), (300, 30, 9), (180, 44, 7), (420, 150, 8), (90, 160, 6),
                      (230, 150, 6), (356, 70, 6)]:
        sparkle(c, cx, cy * k, r, accent)
    draw_symbol(c, season["symbol"], w * 0.5, 96 * k, 40 * k, accent, hex_colour(season["badge"][0]))
    c.save(path)


def badge(season, path, size=128):
    c = Canvas(size, size)
    deep, light = (hex_colour(x) for x in season["badge"])
    r = size * 0.46
    cx = cy = size / 2
    c.shape(lambda x, y: sd_circle(x, y, cx, cy, r), deep)
    c.shape(lambda x, y: sd_circle(x, y, cx, cy, r - size * 0.05), None,
            shade=lambda x, y: mix(light, deep, (y / size) * 0.9))
    draw_symbol(c, season["symbol"], cx, cy, size * 0.26, hex_colour(season["accent"]), deep)
    c.save(path)


def experience_icon(season, path, size=96):
    c = Canvas(size, size)
    deep, light = (hex_colour(x) for x in season["badge"])
    draw_symbol(c, season["symbol"], size / 2, size / 2, size * 0.34, hex_colour(season["accent"]), deep)
    c.save(path)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    out = os.path.join(assets, "Sprites", "BattlePass")
    os.makedirs(out, exist_ok=True)
    for season in SEASONS:
        name = season["name"]
        background(season, os.path.join(out, name + "Background.png"))
        badge(season, os.path.join(out, name + "Icon.png"))
        experience_icon(season, os.path.join(out, name + "Experience.png"))
        print("drew", name)


if __name__ == "__main__":
    main()
