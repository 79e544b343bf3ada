#include "captionglyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Where the text layout puts a line's origin: on its grid of 1/64 pixel,
// rounded towards zero.
qreal onLayoutGrid(qreal r)
{
    return qreal(int(r * 64)) / 64;
}

bool isPlainCharacter(QChar c)
{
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

void CaptionGlyphs::setFont(const QFont &font, int dpi)
{
    if (font == face && dpi == faceDpi)
        return;
    face = font;
    faceDpi = dpi;
    glyphs.clear();
    digitReach.reset();
    lineHeight.reset();
}

bool CaptionGlyphs::isPlain(QStringView text) const
{
    if (face.underline() || face.strikeOut() || face.overline())
        return false;
    return std::all_of(text.begin(), text.end(), isPlainCharacter);
}

const CaptionGlyphs::Glyph &CaptionGlyphs::glyph(QChar c)
{
    const auto found = glyphs.constFind(c.unicode());
    if (found != glyphs.cend())
        return *found;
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
    g.reach = std::max(-metrics.leftBearing(c), -metrics.rightBearing(c));
    g.runs = layout.glyphRuns();
    return *glyphs.insert(c.unicode(), g);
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

qreal CaptionGlyphs::reach(const QString &text)
{
    const QFontMetricsF metrics(face);
    const auto reachOf = [&](QChar c) {
        return isPlainCharacter(c) ? glyph(c).reach : std::max(-metrics.leftBearing(c), -metrics.rightBearing(c));
    };
    if (!digitReach) {
        digitReach = 0;
        for (char digit = '0'; digit <= '9'; ++digit)
            digitReach = std::max(*digitReach, reachOf(QChar(digit)));
    }
    qreal most = *digitReach;
    for (const QChar c : text)
        most = std::max(most, reachOf(c));
    return most;
}

void CaptionGlyphs::draw(QPainter &painter, const QRectF &rect, const QString &text, const QRectF &dirty)
{
    // Scaled, glyphs without smoothing come out otherwise drawn one by one.
    const bool unsmoothed = face.styleStrategy() & QFont::NoAntialias;
    const bool scaled = painter.deviceTransform().type() > QTransform::TxTranslate;
    // A plain text has no character with a direction of its own: drawText
    // lays it out left to right unless told otherwise.
    if (!isPlain(text) || painter.layoutDirection() == Qt::RightToLeft || (unsmoothed && scaled)) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    qreal width = 0, ascent = 0, descent = 0;
    for (const QChar c : text) {
        const Glyph &g = glyph(c);
        width += g.advance;
        ascent = std::max(ascent, g.ascent);
        descent = std::max(descent, g.descent);
    }
    // drawText clips a line that does not fit: left to it, as it is rare.
    if (width > rect.width() || ascent + descent > rect.height()) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    // The line's place as drawText centres it, and the baseline below its top.
    qreal x = onLayoutGrid(rect.x() + (rect.width() - width) / 2);
    const qreal baseline = onLayoutGrid(rect.y() + (rect.height() - ascent - descent) / 2) + ascent;
    // And a pixel of smoothing, and one for rounding.
    constexpr qreal margin = 2;
    for (const QChar c : text) {
        const Glyph &g = glyph(c);
        const bool reachesDirty = x + g.advance + g.reach + margin > dirty.left()
                                  && x - g.reach - margin < dirty.right();
        if (reachesDirty) {
            for (const QGlyphRun &run : g.runs)
                painter.drawGlyphRun(QPointF(x, baseline - g.ascent), run);
        }
        x += g.advance;
    }
}
