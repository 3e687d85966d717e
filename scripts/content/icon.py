"""The desktop icon: one drawing written as SVG and rasterised to PNG at the sizes installed.

A flag on a won zone's ground, the friendly army marching up the bridge towards it, the
enemy tower behind. Shapes are in a 256 x 256 box; the PNG writer needs only the standard
library (zlib), so the icon is rebuilt wherever the content is.
"""
import math
import struct
import zlib

SIZES = (48, 128, 256)
BOX = 256.0

SKY = (110, 180, 245)
GROUND = (96, 150, 80)
BRIDGE = (140, 107, 72)
TOWER = (214, 52, 40)
TOWER_DARK = (150, 30, 24)
POLE = (58, 58, 64)
FLAG = (31, 107, 255)
UNIT = (40, 90, 230)
HEAD = (255, 214, 170)

# Painted in order, each inside the first (the rounded square); (kind, colour, geometry).
SHAPES = [
    ("rrect", SKY, (8, 8, 240, 240, 44)),
    ("poly", GROUND, [(0, 150), (256, 132), (256, 256), (0, 256)]),
    ("poly", BRIDGE, [(112, 248), (160, 248), (142, 140), (124, 140)]),
    ("rect", TOWER, (30, 66, 34, 88)),
    ("rect", TOWER_DARK, (30, 66, 34, 8)),
    ("rect", TOWER, (26, 46, 10, 22)),
    ("rect", TOWER, (42, 46, 10, 22)),
    ("rect", TOWER, (58, 46, 10, 22)),
    ("rect", TOWER_DARK, (40, 120, 14, 34)),
    ("rect", POLE, (176, 38, 9, 116)),
    ("poly", FLAG, [(185, 40), (236, 62), (185, 84)]),
    ("circle", UNIT, (108, 214, 15)),
    ("circle", HEAD, (108, 194, 9)),
    ("circle", UNIT, (150, 190, 12)),
    ("circle", HEAD, (150, 174, 7)),
    ("circle", UNIT, (132, 164, 9)),
    ("circle", HEAD, (132, 152, 5.5)),
]


def _hex(c):
    return "#%02x%02x%02x" % c


def svg():
    """The scalable icon (hicolor/scalable)."""
    x, y, w, h, r = SHAPES[0][2]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 256 256">',
             '<clipPath id="edge"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>'
             % (x, y, w, h, r), '<g clip-path="url(#edge)">']
    for kind, colour, g in SHAPES:
        fill = 'fill="%s"' % _hex(colour)
        if kind == "rrect":
            x, y, w, h, r = g
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>'
                         % (x, y, w, h, r, fill))
        elif kind == "rect":
            x, y, w, h = g
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" %s/>' % (x, y, w, h, fill))
        elif kind == "circle":
            x, y, r = g
            parts.append('<circle cx="%g" cy="%g" r="%g" %s/>' % (x, y, r, fill))
        else:
            points = " ".join("%g,%g" % p for p in g)
            parts.append('<polygon points="%s" %s/>' % (points, fill))
    parts.append("</g>")
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def _span(kind, g, y):
    """The [x0, x1) the shape covers on the horizontal line at height y, or None."""
    if kind == "rect":
        x, top, w, h = g
        return (x, x + w) if top <= y < top + h else None
    if kind == "circle":
        cx, cy, r = g
        d = r * r - (y - cy) ** 2
        return None if d <= 0 else (cx - math.sqrt(d), cx + math.sqrt(d))
    if kind == "rrect":
        x, top, w, h, r = g
        if not top <= y < top + h:
            return None
        dy = max(top + r - y, y - (top + h - r), 0)
        inset = r - math.sqrt(max(r * r - dy * dy, 0))
        return (x + inset, x + w - inset)
    # A convex polygon: the crossings of its edges with the line.
    xs = []
    for (x0, y0), (x1, y1) in zip(g, g[1:] + g[:1]):
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    return (min(xs), max(xs)) if len(xs) >= 2 else None


def _raster(size, samples=4):
    """RGBA rows, each pixel the mean of samples x samples points (edges antialiased)."""
    n = size * samples
    scale = BOX / n
    colours = [None] + [s[1] for s in SHAPES]
    rows = []
    for py in range(size):
        acc = [[0, 0, 0, 0] for _ in range(size)]
        for sy in range(samples):
            y = (py * samples + sy + 0.5) * scale
            line = [0] * n
            edge = _span(*SHAPES[0][::2], y)
            for i, (kind, _, g) in enumerate(SHAPES, start=1):
                span = _span(kind, g, y)
                if span is None or edge is None:
                    continue
                span = (max(span[0], edge[0]), min(span[1], edge[1]))
                a = max(0, int(math.ceil(span[0] / scale - 0.5)))
                b = min(n, int(math.ceil(span[1] / scale - 0.5)))
                if b > a:
                    line[a:b] = [i] * (b - a)
            for px in range(size):
                cell = acc[px]
                for idx in line[px * samples:(px + 1) * samples]:
                    if idx:
                        c = colours[idx]
                        cell[0] += c[0]
                        cell[1] += c[1]
                        cell[2] += c[2]
                        cell[3] += 1
        row = bytearray()
        for r, g, b, covered in acc:
            if covered:
                row += bytes((round(r / covered), round(g / covered), round(b / covered),
                              round(255 * covered / (samples * samples))))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(size):
    """The icon as a size x size RGBA PNG."""
    raw = b"".join(b"\0" + row for row in _raster(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def icons(app_id):
    """Every icon file, by its path below the hicolor theme folder."""
    files = {"scalable/apps/%s.svg" % app_id: svg()}
    for s in SIZES:
        files["%dx%d/apps/%s.png" % (s, s, app_id)] = png(s)
    return files
