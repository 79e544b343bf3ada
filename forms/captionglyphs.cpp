#include "captionglyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

CaptionGlyphs::Ink inkOf(const QFontMetricsF &metrics, QChar c)
{
    const QRectF ink = metrics.boundingRect(c);
    return {std::max(-metrics.leftBearing(c), -metrics.rightBearing(c)), -ink.top(), ink.bottom()};
}

bool isPlainCharacter(QChar c)
{
    // Printable ASCII, all of a time's and most dates' characters: each is
    // one of the directions below, and none is a mark or a control.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return true;
    if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format
        || c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
        || c.category() == QChar::Separator_Paragraph)
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        return true; // all of them left to right in a left-to-right line
    default:
        return false;
    }
}

} // namespace

qreal CaptionGlyphs::onLayoutGrid(qreal r)
{
    return qreal(int(r * 64)) / 64;
}

void CaptionGlyphs::setFont(const QFont &font, int dpi)
{
    if (font == face && dpi == faceDpi)
        return;
    face = font;
    faceDpi = dpi;
    asciiGlyphs.fill(std::nullopt);
    glyphs.clear();
    digitInk.reset();
    lineHeight.reset();
    lineAscent.reset();
}

bool CaptionGlyphs::isPlain(QStringView text) const
{
    if (face.underline() || face.strikeOut() || face.overline())
        return false;
    return std::all_of(text.begin(), text.end(), isPlainCharacter);
}

const CaptionGlyphs::Glyph &CaptionGlyphs::glyph(QChar c)
{
    const bool ascii = c.unicode() < asciiGlyphs.size();
    if (ascii && asciiGlyphs[c.unicode()])
        return *asciiGlyphs[c.unicode()];
    if (!ascii) {
        const auto found = glyphs.constFind(c.unicode());
        if (found != glyphs.cend())
            return *found;
    }
    // Laid out as drawText lays out a line that does not wrap.
    QTextLayout layout(QString(c), face);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0);
    line.setPosition(QPointF());
    layout.endLayout();
    const QFontMetricsF metrics(face);
    Glyph g;
    g.advance = line.horizontalAdvance();
    g.ascent = line.ascent();
    g.descent = line.descent();
    g.ink = inkOf(metrics, c);
    g.runs = layout.glyphRuns();
    if (ascii)
        return asciiGlyphs[c.unicode()].emplace(std::move(g));
    return *glyphs.insert(c.unicode(), std::move(g));
}

qreal CaptionGlyphs::advance(const QString &text, qsizetype count)
{
    if (count < 0 || count > text.size())
        count = text.size();
    if (!isPlain(text))
        return QFontMetricsF(face).horizontalAdvance(text.left(count));
    qreal sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += glyph(text[i]).advance;
    return sum;
}

qreal CaptionGlyphs::height()
{
    if (!lineHeight)
        lineHeight = QFontMetricsF(face).height();
    return *lineHeight;
}

qreal CaptionGlyphs::ascent()
{
    if (!lineAscent)
        lineAscent = QFontMetricsF(face).ascent();
    return *lineAscent;
}

void CaptionGlyphs::Ink::widen(const Ink &other)
{
    reach = std::max(reach, other.reach);
    above = std::max(above, other.above);
    below = std::max(below, other.below);
}

CaptionGlyphs::Ink CaptionGlyphs::ink(const QString &text)
{
    const auto inkOfCharacter = [&](QChar c) {
        return isPlainCharacter(c) ? glyph(c).ink : inkOf(QFontMetricsF(face), c);
    };
    if (!digitInk) {
        digitInk = Ink();
        for (char digit = '0'; digit <= '9'; ++digit)
            digitInk->widen(inkOfCharacter(QChar(digit)));
    }
    Ink most = *digitInk;
    for (const QChar c : text)
        most.widen(inkOfCharacter(c));
    return most;
}

std::optional<QList<CaptionGlyphs::Placed>> CaptionGlyphs::place(const QRectF &rect, const QString &text)
{
    if (!isPlain(text))
        return std::nullopt;
    qreal width = 0, ascent = 0, descent = 0;
    for (const QChar c : text) {
        const Glyph &g = glyph(c);
        width += g.advance;
        ascent = std::max(ascent, g.ascent);
        descent = std::max(descent, g.descent);
    }
    // drawText clips a line that does not fit: left to it, as it is rare.
    if (width > rect.width() || ascent + descent > rect.height())
        return std::nullopt;
    // The line's place as drawText centres it, and the baseline below its top.
    qreal x = onLayoutGrid(rect.x() + (rect.width() - width) / 2);
    const qreal baseline = onLayoutGrid(rect.y() + (rect.height() - ascent - descent) / 2) + ascent;
    QList<Placed> placed;
    placed.reserve(text.size());
    for (const QChar c : text) {
        const Glyph &g = glyph(c);
        placed.append({c, x, g.advance, QPointF(x, baseline - g.ascent), g.runs});
        x += g.advance;
    }
    return placed;
}

void CaptionGlyphs::draw(QPainter &painter, const QRectF &rect, const QString &text, const QRectF &dirty)
{
    // Scaled, glyphs without smoothing come out otherwise drawn one by one.
    const bool unsmoothed = face.styleStrategy() & QFont::NoAntialias;
    const bool scaled = painter.deviceTransform().type() > QTransform::TxTranslate;
    // A plain text has no character with a direction of its own: drawText
    // lays it out left to right unless told otherwise.
    const auto placed = painter.layoutDirection() == Qt::RightToLeft || (unsmoothed && scaled)
                            ? std::nullopt
                            : place(rect, text);
    if (!placed) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    // And a pixel of smoothing, and one for rounding.
    constexpr qreal margin = 2;
    for (const Placed &p : *placed) {
        const qreal reach = glyph(p.character).ink.reach;
        if (p.x + p.advance + reach + margin > dirty.left() && p.x - reach - margin < dirty.right()) {
            for (const QGlyphRun &run : p.runs)
                painter.drawGlyphRun(p.runsAt, run);
        }
    }
}
