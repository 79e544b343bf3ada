# The pixels of a clock with outlined digits, sorted by colour: for
# tst_outline.sh and the Windows build's drive-clock. Sourced after
# xwindows.sh; the caller sets digits, outline (each "R,G,B") and the clock's
# geometry in X, Y, W, H.

# Classifies each pixel of the clock's rectangle and a margin around it by the
# colours it may be: d (a digit), o (the outline), b (behind: `behind`),
# a blend of d and o or of o and b (m), or x (anything else, which includes a
# blend of a digit with what is behind). Prints the rows as strings of letters.
pixel_classes() { # pixel_classes SHOT BEHIND MARGIN
    convert "$1" -crop "$((W + 2 * $3))x$((H + 2 * $3))+$((X - $3))+$((Y - $3))" +repage -depth 8 txt:- |
        awk -F'[,: ()]+' -v d="$digits" -v o="$outline" -v b="$2" '
            function on(a, z, c,   t, i, e) { # whether colour c lies between a and z
                split(a, A, ","); split(z, Z, ",")
                best = 1
                for (i = 2; i <= 3; i++) if ((Z[i] - A[i])^2 > (Z[best] - A[best])^2) best = i
                t = (c[best] - A[best]) / (Z[best] - A[best])
                if (t < -0.02 || t > 1.02) return 0
                for (i = 1; i <= 3; i++) { e = A[i] + t * (Z[i] - A[i]) - c[i]; if (e > 4 || e < -4) return 0 }
                return 1
            }
            /^#/ { next }
            {
                c[1] = $3; c[2] = $4; c[3] = $5; rgb = $3 "," $4 "," $5
                k = rgb == d ? "d" : rgb == o ? "o" : rgb == b ? "b" : (on(d, o, c) || on(o, b, c)) ? "m" : "x"
                row[$2] = row[$2] k
            }
            END { for (y = 0; y in row; y++) print row[y] }'
}

# Counts what breaks the rule in the classes: pixels of no allowed colour (x),
# of a blend where only pure colours may be (m, with MIXES "no"), and digit
# pixels with a pixel of what is behind among their eight neighbours.
faults() { # faults MIXES < classes
    awk -v mixes="$1" '
        { row[NR] = $0 }
        END {
            for (y = 1; y <= NR; y++)
                for (x = 1; x <= length(row[y]); x++) {
                    k = substr(row[y], x, 1)
                    if (k == "x" || (k == "m" && mixes == "no")) { print "colour", x, y; continue }
                    if (k != "d") continue
                    for (dy = -1; dy <= 1; dy++) for (dx = -1; dx <= 1; dx++)
                        if (substr(row[y + dy], x + dx, 1) == "b") { print "bare digit", x, y; dy = 2; break }
                }
        }'
}
