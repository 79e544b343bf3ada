#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class QPainter;

// A caption's characters, each laid out and shaped once per font: a clock's
// caption changes by a digit a second, and laying out the whole of it again
// for that, to measure it and to draw it, cost more than all else a tick did.
//
// Only plain captions (isPlain) are put together from their characters: there
// every character keeps its own shape and advance wherever it stands, and this
// measures and draws exactly as QFontMetricsF and QPainter::drawText do with
// the whole caption. Other text is measured and drawn whole, as before.
class CaptionGlyphs
{
public:
    // Forgets all it knows when the font is another, or the same at another
    // resolution (`dpi`, that of the device the font is for).
    void setFont(const QFont &font, int dpi);
    const QFont &font() const { return face; }

    // Left to right without marks, controls or surrogates, in a font without
    // lines drawn through or under the text (those are drawn once for a whole
    // line), and on one line.
    bool isPlain(QStringView text) const;

    // QFontMetricsF::horizontalAdvance, of the first `count` characters.
    qreal advance(const QString &text, qsizetype count = -1);
    // QFontMetricsF::height and ascent.
    qreal height();
    qreal ascent();
    // Where the text layout puts a line's origin: on its grid of 1/64 pixel,
    // rounded towards zero (and so does QPainterPath::addText).
    static qreal onLayoutGrid(qreal r);
    // How far strokes reach: beyond their character's place on either side, and
    // above and below the baseline.
    struct Ink
    {
        qreal reach = 0;
        qreal above = 0;
        qreal below = 0;
        void widen(const Ink &other);
    };
    // The furthest the strokes of the text or of any digit reach.
    Ink ink(const QString &text);

    // A character where draw() puts it: its glyph runs' origin, and its place on
    // the line.
    struct Placed
    {
        QChar character;
        qreal x = 0;
        qreal advance = 0;
        QPointF runsAt;
        QList<QGlyphRun> runs;
    };
    // Each character of `text` where draw() puts it in `rect`; nothing where draw()
    // leaves the text to drawText (see isPlain, and a text that does not fit).
    std::optional<QList<Placed>> place(const QRectF &rect, const QString &text);

    // QPainter::drawText(rect, Qt::AlignCenter, text) in the painter's font,
    // which must be this one (see setFont), leaving out the
    // characters that cannot reach `dirty` (strokes and smoothing included).
    void draw(QPainter &painter, const QRectF &rect, const QString &text, const QRectF &dirty);

private:
    struct Glyph
    {
        qreal advance = 0;
        qreal ascent = 0;  // of its line, laid out alone
        qreal descent = 0;
        Ink ink;
        QList<QGlyphRun> runs; // from its line's top left
    };
    const Glyph &glyph(QChar c);

    QFont face;
    int faceDpi = 0;
    std::array<std::optional<Glyph>, 128> asciiGlyphs; // a time's, looked up at once
    QHash<char16_t, Glyph> glyphs;                       // and all others
    std::optional<Ink> digitInk;
    std::optional<qreal> lineHeight;
    std::optional<qreal> lineAscent;
};
