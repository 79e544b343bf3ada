"""The pixels of a screenshot (a binary PPM from grim) that the Wayland tests
ask about. pixels.py box FILE RRGGBB prints the bounding box of the pixels of
that colour as shell assignments (W=0 when there is none); pixels.py at FILE X
Y prints the colour of one pixel as RRGGBB; pixels.py count FILE RRGGBB X Y W H
prints how many pixels of the colour lie in the rectangle; pixels.py find FILE
RRGGBB X Y W H prints the first of them as shell assignments PX, PY (none: -1);
pixels.py digest FILE X Y W H prints a digest of the rectangle's pixels, which
changes when any of them does; pixels.py became FILE LATER RRGGBB RRGGBB prints
how many pixels of the first colour in FILE are of the second in the picture
LATER (of the same size)."""
import hashlib
import sys


def read(path):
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
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def colour(text):
    return bytes.fromhex(text)


def main():
    command, path = sys.argv[1], sys.argv[2]
    width, height, pixels = read(path)
    if command == 'at':
        x, y = int(sys.argv[3]), int(sys.argv[4])
        print(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3].hex())
        return
    if command == 'digest':
        x0, y0, w, h = (int(v) for v in sys.argv[3:7])
        digest = hashlib.sha256()
        for y in range(max(0, y0), min(height, y0 + h)):
            digest.update(pixels[(y * width + max(0, x0)) * 3:(y * width + min(width, x0 + w)) * 3])
        print(digest.hexdigest()[:16])
        return
    if command == 'became':
        _, _, later = read(sys.argv[3])
        was, now = colour(sys.argv[4]), colour(sys.argv[5])
        print(sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == was and later[i:i + 3] == now))
        return
    wanted = colour(sys.argv[3])
    if command in ('count', 'find'):
        x0, y0, w, h = (int(v) for v in sys.argv[4:8])
        count = 0
        for y in range(max(0, y0), min(height, y0 + h)):
            row = pixels[y * width * 3:(y + 1) * width * 3]
            for x in range(max(0, x0), min(width, x0 + w)):
                if row[x * 3:x * 3 + 3] == wanted:
                    if command == 'find':
                        print(f'PX={x} PY={y}')
                        return
                    count += 1
        print(count if command == 'count' else 'PX=-1 PY=-1')
        return
    xs, ys = [], []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        first = row.find(wanted)
        while first >= 0 and first % 3:
            first = row.find(wanted, first + 1)
        if first < 0:
            continue
        last = row.rfind(wanted)
        while last >= 0 and last % 3:
            last = row.rfind(wanted, 0, last)
        xs += [first // 3, last // 3]
        ys.append(y)
    if not ys:
        print('X=0 Y=0 W=0 H=0')
    else:
        print(f'X={min(xs)} Y={min(ys)} W={max(xs) - min(xs) + 1} H={max(ys) - min(ys) + 1}')


main()
