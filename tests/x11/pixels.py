"""What the window tests ask of a screenshot: a binary PPM (ImageMagick's
import on X, grim on Wayland). Colours are RRGGBB; a rectangle is X Y W H in
the picture's pixels, cut to the picture. Each command prints its answer, and
one that finds nothing prints nothing and exits with 1.

    pixels.py at FILE X Y               the colour of one pixel
    pixels.py box FILE COLOUR           "X Y W H" of all pixels of the colour
    pixels.py count FILE COLOUR RECT    how many pixels of the colour lie in it
    pixels.py find FILE COLOUR RECT     "X Y" of the first of them, row by row
    pixels.py stroke FILE COLOUR RECT   "X Y" well inside a stroke: the middle
                                        of the first run of eight in a row
    pixels.py colours FILE RECT         "COUNT COLOUR" lines, most first
    pixels.py digest FILE RECT          a digest that changes with any pixel
    pixels.py became FILE LATER WAS NOW how many pixels of colour WAS in FILE
                                        are of colour NOW in LATER (as large)
    pixels.py strays FILE RECT A B MIXES
        "COUNT COLOUR" of each colour in it that is neither A nor B nor, with
        MIXES "yes", a blend of the two: what a smoothed edge may show
    pixels.py outline FILE RECT DIGITS OUTLINE BEHIND MIXES
        the faults of outlined digits over BEHIND, one a line with its place
        in the rectangle: "colour X Y" for a pixel that is none of the three
        nor (with MIXES "yes") a blend of digits and outline or of outline and
        what is behind; "bare digit X Y" for a digit pixel that has a pixel of
        what is behind among its eight neighbours
"""
import collections
import hashlib
import sys

RUN = 8  # the run of pixels that is surely inside a stroke, not an edge's blend


class Picture:
    def __init__(self, path):
        with open(path, 'rb') as f:
            data = f.read()
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b'#':
                pos = data.index(b'\n', pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b'P6' or fields[3] != b'255':
            sys.exit(f'{path}: not a binary PPM of 8-bit channels')
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = data[pos + 1:]

    def row(self, y, x0=0, x1=None):
        """The pixels of row y from x0 up to x1, as RRGGBB byte triples."""
        x1 = self.width if x1 is None else x1
        start = (y * self.width) * 3
        line = self.data[start + x0 * 3:start + x1 * 3]
        return [line[i:i + 3] for i in range(0, len(line), 3)]

    def rect(self, x, y, w, h):
        """The rectangle cut to the picture: (x0, y0, x1, y1)."""
        return max(0, x), max(0, y), min(self.width, x + w), min(self.height, y + h)


def colour(text):
    return bytes.fromhex(text)


def blend_of(a, z, c):
    """Whether colour c lies between a and z, as an edge smoothed from one to
    the other shows: on the line between them within 4 per channel."""
    best = max(range(3), key=lambda i: (z[i] - a[i]) ** 2)
    t = (c[best] - a[best]) / (z[best] - a[best])
    if t < -0.02 or t > 1.02:
        return False
    return all(abs(a[i] + t * (z[i] - a[i]) - c[i]) <= 4 for i in range(3))


def counted(picture, x, y, w, h):
    x0, y0, x1, y1 = picture.rect(x, y, w, h)
    counts = collections.Counter()
    for row in range(y0, y1):
        counts.update(picture.row(row, x0, x1))
    return counts


def outline_faults(picture, x, y, w, h, digits, outline, behind, mixes):
    x0, y0, x1, y1 = picture.rect(x, y, w, h)
    rows = [picture.row(row, x0, x1) for row in range(y0, y1)]
    faults = []
    for j, row in enumerate(rows):
        for i, c in enumerate(row):
            if c in (digits, outline, behind):
                pass
            elif mixes != 'yes' or not (blend_of(digits, outline, c) or blend_of(outline, behind, c)):
                faults.append(f'colour {i} {j}')
                continue
            if c == digits and any(rows[n][m] == behind
                                   for n in range(max(0, j - 1), min(len(rows), j + 2))
                                   for m in range(max(0, i - 1), min(len(row), i + 2))):
                faults.append(f'bare digit {i} {j}')
    return faults


def main():
    command, picture = sys.argv[1], Picture(sys.argv[2])
    args = sys.argv[3:]
    found = []
    if command == 'at':
        x, y = int(args[0]), int(args[1])
        found = [picture.row(y, x, x + 1)[0].hex()]
    elif command == 'box':
        wanted, xs, ys = colour(args[0]), [], []
        stride = picture.width * 3
        for y in range(picture.height):
            # bytes.find, not a list of pixels: the whole output is searched often
            line = picture.data[y * stride:(y + 1) * stride]
            first = line.find(wanted)
            while first >= 0 and first % 3:
                first = line.find(wanted, first + 1)
            if first < 0:
                continue
            last = line.rfind(wanted)
            while last % 3:
                last = line.rfind(wanted, 0, last)
            xs += [first // 3, last // 3]
            ys.append(y)
        if ys:
            found = [f'{min(xs)} {min(ys)} {max(xs) - min(xs) + 1} {max(ys) - min(ys) + 1}']
    elif command in ('count', 'find', 'stroke'):
        wanted = colour(args[0])
        x0, y0, x1, y1 = picture.rect(*(int(v) for v in args[1:5]))
        count = 0
        for y in range(y0, y1):
            run = 0
            for x, c in enumerate(picture.row(y, x0, x1), x0):
                run = run + 1 if c == wanted else 0
                count += c == wanted
                if (command == 'find' and run) or (command == 'stroke' and run == RUN):
                    print(x - RUN // 2 if command == 'stroke' else x, y)
                    return
        if command == 'count':
            found = [str(count)]
    elif command == 'colours':
        found = [f'{n} {c.hex()}' for c, n in counted(picture, *(int(v) for v in args[0:4])).most_common()]
    elif command == 'digest':
        x0, y0, x1, y1 = picture.rect(*(int(v) for v in args[0:4]))
        digest = hashlib.sha256()
        for y in range(y0, y1):
            digest.update(b''.join(picture.row(y, x0, x1)))
        found = [digest.hexdigest()[:16]]
    elif command == 'became':
        later, was, now = Picture(args[0]), colour(args[1]), colour(args[2])
        found = [str(sum(1 for i in range(0, len(picture.data), 3)
                         if picture.data[i:i + 3] == was and later.data[i:i + 3] == now))]
    elif command in ('strays', 'outline'):
        rect = (int(v) for v in args[0:4])
        if command == 'strays':
            a, z, mixes = colour(args[4]), colour(args[5]), args[6]
            faults = [f'{n} {c.hex()}' for c, n in counted(picture, *rect).most_common()
                      if c not in (a, z) and (mixes != 'yes' or not blend_of(a, z, c))]
        else:
            faults = outline_faults(picture, *rect, *(colour(v) for v in args[4:7]), args[7])
        # Faults are the answer, and none is good news rather than nothing found.
        if faults:
            print('\n'.join(faults))
        return
    else:
        sys.exit(f'pixels.py: no command {command}')
    if not found:
        sys.exit(1)
    print('\n'.join(found))


main()
