#!/usr/bin/env python3
"""Draws every picture Zorbel ships: the clock icon in all its sizes, the
Windows icon file and the cross/tick button images.

The output is committed, so a normal build never runs this script. Run it
again after changing the drawing code:

    python3 resources/generate-images.py          # rewrite the images
    python3 resources/generate-images.py --check  # fail if they are stale

Only the standard library is used; the PNG and ICO encoders are below. The
output is reproducible. --check compares PNG image data after decompressing
it, so a different zlib build alone does not count as a change.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Sizes that must fit into an indexed palette: the bundled window icons and
# the Windows .ico entries (classic 8-bit icons, readable everywhere).
PALETTE_SIZES = (16, 32)


# --------------------------------------------------------------------------
# Colours and a tiny float canvas
# --------------------------------------------------------------------------

def rgb(hexcode, alpha=1.0):
    hexcode = hexcode.lstrip("#")
    return (int(hexcode[0:2], 16) / 255.0,
            int(hexcode[2:4], 16) / 255.0,
            int(hexcode[4:6], 16) / 255.0,
            alpha)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


class Canvas:
    """Straight-alpha RGBA canvas with float channels in 0..1.

    Shapes are described by signed distance functions in pixel units; a
    pixel's coverage is taken from the distance at its centre, which gives
    clean one-pixel anti-aliasing without supersampling.
    """

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0:
            return
        r, g, b, a = colour
        sa = a * min(coverage, 1.0)
        p = self.px[y * self.width + x]
        da = p[3]
        out_a = sa + da * (1.0 - sa)
        if out_a <= 0.0:
            return
        k = da * (1.0 - sa)
        p[0] = (r * sa + p[0] * k) / out_a
        p[1] = (g * sa + p[1] * k) / out_a
        p[2] = (b * sa + p[2] * k) / out_a
        p[3] = out_a

    def fill_rect(self, x0, y0, x1, y1, paint):
        """Axis-aligned rectangle with exact area coverage at its edges.

        `paint` is a colour or a function (x, y) -> colour for gradients.
        """
        for y in range(max(0, math.floor(y0)), min(self.height, math.ceil(y1))):
            cy = min(y + 1, y1) - max(y, y0)
            for x in range(max(0, math.floor(x0)), min(self.width, math.ceil(x1))):
                cx = min(x + 1, x1) - max(x, x0)
                colour = paint(x + 0.5, y + 0.5) if callable(paint) else paint
                self.blend(x, y, colour, cx * cy)

    def fill_sdf(self, sdf, bbox, paint):
        x0, y0, x1, y1 = bbox
        for y in range(max(0, math.floor(y0) - 1), min(self.height, math.ceil(y1) + 1)):
            for x in range(max(0, math.floor(x0) - 1), min(self.width, math.ceil(x1) + 1)):
                d = sdf(x + 0.5, y + 0.5)
                cov = 0.5 - d
                if cov > 0.0:
                    colour = paint(x + 0.5, y + 0.5) if callable(paint) else paint
                    self.blend(x, y, colour, cov)

    def to_rgba8(self):
        out = []
        for r, g, b, a in self.px:
            a8 = round(a * 255)
            if a8 == 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(r * 255), round(g * 255), round(b * 255), a8))
        return out


# Signed distance helpers ---------------------------------------------------

def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + dx * t - px, ay + dy * t - py
    return math.hypot(qx, qy)


def polyline_sdf(points, radius):
    """Union of round-capped strokes; joints stay seamless because the union
    is taken on distances, not by painting each stroke separately."""
    segments = list(zip(points, points[1:]))

    def sdf(px, py):
        return min(segment_distance(px, py, a[0], a[1], b[0], b[1])
                   for a, b in segments) - radius
    return sdf


def polyline_bbox(points, radius):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs) - radius, min(ys) - radius, max(xs) + radius, max(ys) + radius)


def circle_sdf(cx, cy, radius):
    return lambda px, py: math.hypot(px - cx, py - cy) - radius


def box_sdf(cx, cy, half_along, half_across, angle):
    """Rectangle centred at (cx, cy) whose long axis points at `angle`
    (radians, clockwise from twelve o'clock)."""
    ux, uy = math.sin(angle), -math.cos(angle)

    def sdf(px, py):
        dx, dy = px - cx, py - cy
        along = abs(dx * ux + dy * uy) - half_along
        across = abs(-dx * uy + dy * ux) - half_across
        outside = math.hypot(max(along, 0.0), max(across, 0.0))
        return outside + min(max(along, across), 0.0)
    return sdf


# --------------------------------------------------------------------------
# The clock icon
# --------------------------------------------------------------------------

FRAME_DARK = rgb("#8c1218")
FRAME = rgb("#d7262c")
FRAME_LIGHT = rgb("#ec4d4b")
FACE = rgb("#fbf8ef")
FACE_SHADE = rgb("#e9e4d6")
INK = rgb("#23232b")
MARK = rgb("#3a3a44")

# Three o'clock. Both hands then lie on the pixel grid, so the small icons
# keep crisp hands; a diagonal pose such as 10:10 smears into grey at 16 px
# and reads as a tick mark rather than a clock.
HOUR_ANGLE = math.radians(90)
MINUTE_ANGLE = 0.0


def mark_positions(centre, reach):
    """Hour marks sit where each hour's ray meets a square around the centre,
    so they follow the square outline of the face."""
    for hour in range(12):
        angle = math.radians(hour * 30)
        sx, sy = math.sin(angle), -math.cos(angle)
        scale = reach / max(abs(sx), abs(sy))
        yield hour, angle, centre + sx * scale, centre + sy * scale


class ClockLayout:
    """Every length of the icon for one size, in pixels.

    Up to 64 px lengths are whole pixels, because a fraction shows up as a
    grey seam; the smallest sizes are set by hand. Larger icons just scale.
    The centre falls on a pixel boundary at every (even) size.
    """

    def __init__(self, size):
        s = float(size)
        self.snapped = size <= 64
        snap = round if self.snapped else (lambda v: v)
        self.size = s
        self.centre = s / 2
        self.pixel_marks = size <= 32
        self.large = size >= 48
        self.frame = {16: 2, 22: 2, 24: 3, 32: 3}.get(size, round(s * 0.1))
        self.rim = max(1, round(s / 32))
        self.edge = max(1, round(s / 64)) if size >= 32 else 0

        if self.pixel_marks:
            # Marks are whole-pixel dots and bars. Up to 24 px they sit on
            # the first ring of face pixels; at 32 px they keep one pixel
            # clear of the face's shadow line. Quarter marks are two pixels
            # wide so they straddle the centre line evenly.
            self.mark_inset = 2 if size == 32 else 0
            self.dot = 2 if size == 32 else 1
            self.quarter_depth = {16: 1, 22: 2, 24: 2}.get(size, 3)
            mark_inner = self.centre - self.frame - self.mark_inset - self.quarter_depth
            clearance = 1
        else:
            gap = max(2, snap(s * 0.035))
            self.mark_reach = self.centre - self.frame - gap
            self.quarter_len = snap(s * 0.08)
            self.minor_len = s * 0.045
            # Even, when snapped: the twelve and six marks are centred on a
            # pixel boundary.
            self.quarter_width = 2 * round(s * 0.0225) if self.snapped else s * 0.045
            self.minor_width = max(1.0, s * 0.022)
            mark_inner = self.mark_reach - self.quarter_len
            clearance = max(1, snap(s * 0.02))

        # The minute hand stops just short of the quarter marks, so at twelve
        # it does not merge with the mark it points at.
        self.minute_len = mark_inner - clearance
        self.hour_len = snap(self.minute_len * 0.64)
        if size < 32:
            self.hour_width, self.minute_width = 2, 1
        elif size == 32:
            self.hour_width, self.minute_width = 3, 2
        else:
            self.hour_width, self.minute_width = snap(s * 0.068), snap(s * 0.045)
        # Hub radius; at 32 px and below it is drawn as a pixel square.
        self.hub = {32: 2}.get(size, 1) if self.pixel_marks else s * 0.05


def draw_clock(size):
    L = ClockLayout(size)
    c = Canvas(size, size)
    s, centre, f = L.size, L.centre, L.frame

    # Frame, with a darker rim so the icon's edge stays visible on red or
    # dark panels. Large sizes get a gentle top-lit gradient.
    c.fill_rect(0, 0, s, s, FRAME_DARK)
    if L.large:
        def frame_paint(x, y):
            return mix(FRAME_LIGHT, FRAME, y / s)
    else:
        frame_paint = FRAME
    c.fill_rect(L.rim, L.rim, s - L.rim, s - L.rim, frame_paint)

    # Face. A dark line along its top and left edges and a faint one along
    # the others make the frame look raised.
    if L.large:
        def face_paint(x, y):
            return mix(FACE, FACE_SHADE, ((x - f) + (y - f)) / (2 * (s - 2 * f)) * 0.6)
    else:
        face_paint = FACE
    c.fill_rect(f, f, s - f, s - f, face_paint)
    if L.edge:
        e = L.edge
        faint = FRAME_DARK[:3] + (0.35,)
        c.fill_rect(f, f, s - f, f + e, FRAME_DARK)
        c.fill_rect(f, f, f + e, s - f, FRAME_DARK)
        c.fill_rect(s - f - e, f + e, s - f, s - f, faint)
        c.fill_rect(f + e, s - f - e, s - f - e, s - f, faint)

    # Hour marks.
    if L.pixel_marks:
        dot, depth, inset = L.dot, L.quarter_depth, L.mark_inset
        for hour, _angle, mx, my in mark_positions(centre, centre - f - inset - dot / 2):
            if hour % 3:
                # A two-pixel dot is toned down so it stays lighter than
                # the quarter bars, as the thin marks are at larger sizes.
                x0, y0 = round(mx - dot / 2), round(my - dot / 2)
                c.fill_rect(x0, y0, x0 + dot, y0 + dot, MARK if dot == 1 else MARK[:3] + (0.55,))
                continue
            # Quarter marks: two pixels across, `depth` pixels towards the
            # centre.
            near, far = f + inset, s - f - inset
            if hour == 0:
                box = (centre - 1, near, centre + 1, near + depth)
            elif hour == 6:
                box = (centre - 1, far - depth, centre + 1, far)
            elif hour == 3:
                box = (far - depth, centre - 1, far, centre + 1)
            else:
                box = (near, centre - 1, near + depth, centre + 1)
            c.fill_rect(*box, MARK)
    else:
        for hour, angle, mx, my in mark_positions(centre, L.mark_reach):
            quarter = hour % 3 == 0
            length = L.quarter_len if quarter else L.minor_len
            width = L.quarter_width if quarter else L.minor_width
            # Pull each mark inwards so its outer end touches the guide square.
            ux, uy = math.sin(angle), -math.cos(angle)
            scale = 1.0 / max(abs(ux), abs(uy))
            cx = mx - ux * length / 2 * scale
            cy = my - uy * length / 2 * scale
            sdf = box_sdf(cx, cy, length / 2, width / 2, angle)
            c.fill_sdf(sdf, (cx - length, cy - length, cx + length, cy + length), MARK)

    # Hands. Small icons get flat-ended bars whose edges land on pixel
    # boundaries; from 48 px they have rounded ends and a short tail behind
    # the hub, and the largest ones a soft shadow.
    def hand(angle, length, width, colour, offset=(0.0, 0.0), softness=1.0):
        ux, uy = math.sin(angle), -math.cos(angle)
        # An odd width centred on a pixel boundary would straddle half
        # pixels; shift such a hand sideways by half a pixel instead.
        nudge = 0.5 if L.snapped and round(width) % 2 == 1 else 0.0
        ox = centre + offset[0] - uy * nudge
        oy = centre + offset[1] + ux * nudge
        if L.large:
            r = width / 2
            points = [(ox - ux * width * 0.8, oy - uy * width * 0.8),
                      (ox + ux * (length - r), oy + uy * (length - r))]
            sdf = polyline_sdf(points, r)
            c.fill_sdf(lambda x, y: sdf(x, y) / softness,
                       polyline_bbox(points, r + softness), colour)
        else:
            half = length / 2
            mx, my = ox + ux * half, oy + uy * half
            c.fill_sdf(box_sdf(mx, my, half, width / 2, angle),
                       (mx - half, my - half, mx + half, my + half), colour)

    hands = ((HOUR_ANGLE, L.hour_len, L.hour_width),
             (MINUTE_ANGLE, L.minute_len, L.minute_width))
    if size >= 128:
        for angle, length, width in hands:
            hand(angle, length, width, (0.0, 0.0, 0.0, 0.22),
                 offset=(s * 0.012, s * 0.022), softness=s * 0.015)
    for angle, length, width in hands:
        hand(angle, length, width, INK)

    # Hub: a pixel-aligned square while it is only a few pixels big, a disc
    # with a red cap once there is room for one.
    hub = L.hub
    if L.pixel_marks:
        # A square with its corner pixels left out reads as round; anything
        # bigger than 2 px also gets the red cap.
        cut = 1 if hub > 1 else 0
        c.fill_rect(centre - hub, centre - hub + cut, centre + hub, centre + hub - cut, INK)
        c.fill_rect(centre - hub + cut, centre - hub, centre + hub - cut, centre + hub, INK)
        if cut:
            c.fill_rect(centre - 1, centre - 1, centre + 1, centre + 1, FRAME)
    else:
        c.fill_sdf(circle_sdf(centre, centre, hub), (centre - hub, centre - hub, centre + hub, centre + hub), INK)
        dot = hub * 0.45
        c.fill_sdf(circle_sdf(centre, centre, dot), (centre - dot, centre - dot, centre + dot, centre + dot), FRAME)
    return c


# --------------------------------------------------------------------------
# Button pictures
# --------------------------------------------------------------------------

BUTTON_SIZE = 18


def draw_stroke_button(points, fill, outline, highlight):
    """A thick round-capped stroke with a darker outline, so the symbol stays
    legible on both light and dark button faces."""
    c = Canvas(BUTTON_SIZE, BUTTON_SIZE)
    for stroke in points:
        c.fill_sdf(polyline_sdf(stroke, 2.2), polyline_bbox(stroke, 2.2), outline)
    for stroke in points:
        def paint(x, y):
            return mix(highlight, fill, min(1.0, y / BUTTON_SIZE * 1.6))
        c.fill_sdf(polyline_sdf(stroke, 1.3), polyline_bbox(stroke, 1.3), paint)
    return c


def draw_cross():
    lo, hi = 4.5, 13.5
    return draw_stroke_button([[(lo, lo), (hi, hi)], [(hi, lo), (lo, hi)]],
                              rgb("#d8262b"), rgb("#7d1014"), rgb("#f26a5f"))


def draw_tick():
    return draw_stroke_button([[(3.6, 9.6), (7.2, 13.2), (14.4, 4.4)]],
                              rgb("#2f9a36"), rgb("#17531b"), rgb("#77cf5f"))


def disabled(pixels):
    """Grey, flattened version of an image for the disabled button state.

    Alpha is kept so the outline still shows; the luminance range is squeezed
    towards a light grey, the way disabled widgets fade out.
    """
    out = []
    for r, g, b, a in pixels:
        if a == 0:
            out.append((0, 0, 0, 0))
            continue
        lum = 0.299 * r + 0.587 * g + 0.114 * b
        v = round(110 + lum * 0.5)
        out.append((v, v, v, a))
    return out


# --------------------------------------------------------------------------
# Encoders
# --------------------------------------------------------------------------

def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def palette_of(pixels):
    """Colours sorted by frequency (then value) so the output is stable."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    return sorted(counts, key=lambda p: (-counts[p], p))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(raw_rows, bpp):
    """Per-row adaptive filtering (minimum sum of absolute differences), the
    usual heuristic that keeps the committed files small."""
    out = bytearray()
    prev = bytes(len(raw_rows[0]))
    for row in raw_rows:
        candidates = []
        n = len(row)
        for ftype in range(5):
            f = bytearray(n)
            for i in range(n):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if ftype == 0:
                    pred = 0
                elif ftype == 1:
                    pred = a
                elif ftype == 2:
                    pred = b
                elif ftype == 3:
                    pred = (a + b) // 2
                else:
                    pred = paeth(a, b, c)
                f[i] = (row[i] - pred) & 0xFF
            score = sum(v if v < 128 else 256 - v for v in f)
            candidates.append((score, ftype, f))
        score, ftype, f = min(candidates, key=lambda t: (t[0], t[1]))
        out.append(ftype)
        out += f
        prev = row
    return bytes(out)


def encode_png(width, height, pixels, require_palette=False):
    colours = palette_of(pixels)
    ihdr_common = struct.pack(">II", width, height)
    chunks = []
    if len(colours) <= 256:
        index = {c: i for i, c in enumerate(colours)}
        rows = [bytes(index[pixels[y * width + x]] for x in range(width)) for y in range(height)]
        ihdr = ihdr_common + bytes([8, 3, 0, 0, 0])
        chunks.append(png_chunk(b"PLTE", b"".join(bytes(c[:3]) for c in colours)))
        alphas = [c[3] for c in colours]
        while alphas and alphas[-1] == 255:
            alphas.pop()
        if alphas:
            chunks.append(png_chunk(b"tRNS", bytes(alphas)))
        data = filter_rows(rows, 1)
    else:
        if require_palette:
            raise SystemExit(f"{width}x{height} image has {len(colours)} colours, more than a palette holds")
        rows = [bytes(v for x in range(width) for v in pixels[y * width + x]) for y in range(height)]
        ihdr = ihdr_common + bytes([8, 6, 0, 0, 0])
        data = filter_rows(rows, 4)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + b"".join(chunks)
            + png_chunk(b"IDAT", zlib.compress(data, 9)) + png_chunk(b"IEND", b""))


def encode_ico(images):
    """Windows icon with classic 8-bit (256-colour) BMP entries.

    `images` is a list of (size, pixels); every entry must fit in a palette.
    """
    entries = []
    blobs = []
    offset = 6 + 16 * len(images)
    for size, pixels in images:
        colours = palette_of(pixels)
        if len(colours) > 256:
            raise SystemExit(f"{size}px icon does not fit into 256 colours")
        index = {c: i for i, c in enumerate(colours)}
        # Height is doubled in an icon's BITMAPINFOHEADER: colour rows plus
        # the 1-bit AND mask rows that follow them.
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
        palette = b"".join(bytes((c[2], c[1], c[0], 0)) for c in colours)
        palette += bytes(4 * (256 - len(colours)))
        xor_stride = (size + 3) & ~3
        and_stride = ((size + 31) // 32) * 4
        xor = bytearray()
        mask = bytearray()
        for y in reversed(range(size)):  # BMP rows go bottom-up
            row = pixels[y * size:(y + 1) * size]
            xor += bytes(index[p] for p in row) + bytes(xor_stride - size)
            bits = bytearray(and_stride)
            for x, p in enumerate(row):
                if p[3] < 128:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        blob = header + palette + bytes(xor) + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 8, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


# --------------------------------------------------------------------------
# Driver
# --------------------------------------------------------------------------

def build_outputs():
    outputs = {}
    icons = {}
    for size in HICOLOR_SIZES:
        pixels = draw_clock(size).to_rgba8()
        icons[size] = pixels
        png = encode_png(size, size, pixels, require_palette=size in PALETTE_SIZES)
        outputs[f"icons/hicolor/{size}x{size}/apps/zorbel.png"] = png
        if size in PALETTE_SIZES:
            outputs[f"images/zorbel{size}.png"] = png
    outputs["zorbel.ico"] = encode_ico([(s, icons[s]) for s in PALETTE_SIZES])

    for name, canvas in (("cross", draw_cross()), ("tick", draw_tick())):
        pixels = canvas.to_rgba8()
        outputs[f"images/{name}.png"] = encode_png(BUTTON_SIZE, BUTTON_SIZE, pixels)
        outputs[f"images/{name}-disabled.png"] = encode_png(BUTTON_SIZE, BUTTON_SIZE, disabled(pixels))
    return outputs


def comparable(data):
    """The content of a file with PNG image data decompressed, so --check
    does not depend on the zlib build producing identical streams."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return data
    chunks, idat, pos = [], b"", 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IDAT":
            idat += body
        else:
            chunks.append((kind, body))
    return chunks, zlib.decompress(idat)


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for rel, data in sorted(build_outputs().items()):
        path = os.path.join(HERE, rel)
        if check:
            try:
                with open(path, "rb") as fh:
                    current = fh.read()
            except FileNotFoundError:
                stale.append(rel)
                continue
            try:
                same = comparable(current) == comparable(data)
            except (struct.error, zlib.error):
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(data)
        print(f"wrote {rel} ({len(data)} bytes)")
    if stale:
        print("out of date, run generate-images.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
