#!/bin/sh
# The see-through clock on sway as its seconds go by shows the current time and
# nothing of the times before: after some seconds of ticks its digits look
# exactly as those of a clock started just now, which has drawn them once. (The
# smoothed rims of the digits that changed used to stay over the window
# beneath, an outline of every second before.)
. "$(dirname "$0")/lib.sh"

# The digits in blue (0xBBGGRR), over the probe's green. The clock under test
# is in the output's upper half, the fresh one in its lower half.
DIGITS=0000ff DIGITS_KEY=16711680
pointer move $((OUTPUT_W - 5)) $((OUTPUT_H - 5))
start_probe

fresh="$work/fresh"
FRESH_PID=""
stop_fresh() {
    [ -n "$FRESH_PID" ] || return 0
    kill "$FRESH_PID" 2>/dev/null || true
    wait "$FRESH_PID" 2>/dev/null || true
    FRESH_PID=""
}
# lib.sh's own clean-up, with the fresh clock's first.
trap 'stop_fresh; stop_probe; stop_clock; exec 7>&-; rm -rf "$work"' EXIT

# Compares the digits in a picture's two halves, each cut out with a margin
# around its box; prints how they differ, nothing when they are the same.
halves_differ() { # halves_differ PICTURE
    python3 - "$1" "$DIGITS" <<'EOF'
import sys

path, digits = sys.argv[1], bytes.fromhex(sys.argv[2])
with open(path, 'rb') as f:
    data = f.read()
fields = data.split(None, 4)  # P6 WIDTH HEIGHT MAXVAL PIXELS (grim writes no comments)
width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
MARGIN = 12  # around the solid strokes: their smoothed rims, and what a rim left


def solid_span(row):
    """The first and last pixel of the digits' own colour in a row, or None."""
    first = row.find(digits)
    while first >= 0 and first % 3:
        first = row.find(digits, first + 1)
    if first < 0:
        return None
    last = row.rfind(digits)
    while last % 3:
        last = row.rfind(digits, 0, last)
    return first // 3, last // 3


def picture(top, bottom):
    rows = [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]
    spans = {y: span for y in range(top, bottom) if (span := solid_span(rows[y]))}
    if not spans:
        return None
    left = max(0, min(a for a, _ in spans.values()) - MARGIN)
    right = min(width, max(b for _, b in spans.values()) + 1 + MARGIN)
    up, down = max(0, min(spans) - MARGIN), min(height, max(spans) + 1 + MARGIN)
    return (left, up), [rows[y][left * 3:right * 3] for y in range(up, down)]


ticked, fresh = picture(0, height // 2), picture(height // 2, height)
if not ticked or not fresh:
    print('no digits in', 'the upper half' if not ticked else 'the lower half')
elif len(ticked[1]) != len(fresh[1]) or len(ticked[1][0]) != len(fresh[1][0]):
    print('boxes of other sizes:', len(ticked[1][0]) // 3, 'x', len(ticked[1]), 'and', len(fresh[1][0]) // 3, 'x',
          len(fresh[1]))
elif ticked[1] != fresh[1]:
    (tx, ty) = ticked[0]
    differ = [(x, y, row[x * 3:x * 3 + 3], other[x * 3:x * 3 + 3])
              for y, (row, other) in enumerate(zip(ticked[1], fresh[1]))
              for x in range(len(row) // 3) if row[x * 3:x * 3 + 3] != other[x * 3:x * 3 + 3]]
    print(len(differ), 'pixels, among them',
          ' '.join(f'{tx + x},{ty + y}:{a.hex()}/{b.hex()}' for x, y, a, b in differ[:6]))
EOF
}

# True when the digits' picture changed since the last call (the waits try in
# a subshell: the last picture's digest is kept in a file).
digits_changed() {
    _box=$(box_of "$DIGITS") || return 1
    # shellcheck disable=SC2086 # the box's four numbers
    _now=$(pixels digest "$work/shot.ppm" $_box) # the picture box_of took
    [ "$_now" != "$(cat "$work/digits.digest" 2>/dev/null)" ] || return 1
    echo "$_now" >"$work/digits.digest"
}

write_ini Left=10 Top=10 pozadi=$RED_KEY transparent=1 "barva pisma=$DIGITS_KEY"
start_clock_bare
await "the digits" digits_changed
for tick in 1 2 3 4; do await "the clock's second $tick" digits_changed; done
shot seethrough-ticked >/dev/null

# The fresh clock: its own copy beside its own settings file.
mkdir "$fresh"
cp "$work/zorbel" "$fresh/zorbel"
ticked_ini=$INI
INI="$fresh/zorbel.INI"
write_ini Left=10 Top=60 pozadi=$RED_KEY transparent=1 "barva pisma=$DIGITS_KEY"
INI=$ticked_ini
"$fresh/zorbel" >"$fresh/stdout" 2>"$fresh/stderr" &
FRESH_PID=$!
fresh_shown() { [ "$(halves_differ "$(shot)")" != "no digits in the lower half" ]; }
await "the fresh clock's digits" fresh_shown

# Both tick at the turn of the second, but on a busy machine one may draw the
# new second a moment after the other: the same look within a few tries, while
# the fresh clock has not drawn many seconds yet, shows both had the same time.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    difference=$(halves_differ "$(shot)")
    [ -n "$difference" ] || break
    sleep 0.1 # the waits' polling interval
done
[ -z "$difference" ] || shot seethrough-stale >/dev/null
check "after four seconds the digits look as a fresh clock's (${difference:-the same})" test -z "$difference"
stop_fresh
