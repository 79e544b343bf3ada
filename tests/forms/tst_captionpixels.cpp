// The clock's digits are put together from glyphs laid out once per
// character, and a tick repaints only the characters that changed: every pixel
// must still be what a whole-caption QPainter::drawText gives, on every look,
// after each tick as after a full paint. It runs at scale 1 and, as
// tst_captionpixels_2x, with QT_SCALE_FACTOR=2.
#include "clockrules.h"
#include "palette.h"
#include "timelabel.h"
#include "captionshape.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Consecutive seconds and minutes, so ticks change one character or several
// (the same place twice running, with other characters), and captions of other
// lengths in between (a full repaint).
const QStringList captions {
    u"9:59:58"_s, u"9:59:59"_s, u"10:00:00"_s, u"10:00:01"_s, u"10:00:02"_s, u"10:09:59"_s, u"10:10:00"_s,
    u"11:11:11"_s, u"14:44:47"_s, u"23:59:59"_s, u"0:00:00"_s, u"7:05"_s, u"7:06"_s, u"17:47"_s,
    u"12:00:04 , 15.12.26"_s, u"12:00:05 , 15.12.26"_s, u"12:00:10 , 15.12.26"_s,
    u"23:59:59 , 31.12.26"_s, u"0:00:00 , 1.1.27"_s, u"0:00:01 , 1.1.27"_s,
};

enum class Look { Opaque, Smooth, CutOut };

QFont clockFont(int points)
{
    QFont font(u"Arial"_s);
    font.setBold(true);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPointSize(points);
    return font;
}

// The label as it painted itself before glyphs were kept: the background, the
// outline stroked along the whole caption's path, the caption by drawText.
QImage paintedTheOldWay(const TimeLabel &label, qreal ratio)
{
    QImage image(label.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(label.isTransparent() ? QColor(Qt::transparent) : toQColor(label.backgroundColor()));
    QPainter painter(&image);
    const QString caption = label.text();
    if (label.hasOutline()) {
        const QFontMetricsF metrics(label.font());
        const qreal advance = metrics.horizontalAdvance(caption);
        const QPointF baseline((label.width() - advance) / 2,
                               (label.height() - metrics.height()) / 2 + metrics.ascent());
        QPainterPath strokes;
        strokes.addText(baseline, label.font(), caption);
        painter.save();
        painter.fillPath(strokes, toQColor(*label.outlineColour())); // no rim where a glyph's edge lies deep
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(strokes, QPen(toQColor(*label.outlineColour()), 2.0 * label.outlinePixels(ratio) / ratio,
                                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.restore();
    }
    painter.setFont(label.font());
    painter.setPen(toQColor(label.fontColor()));
    painter.drawText(QRectF(label.rect()), Qt::AlignCenter, caption);
    return image;
}

// A cut-out label's strokes the old way: drawText without smoothing.
QRegion strokesTheOldWay(const TimeLabel &label, qreal ratio)
{
    QImage coverage(label.size() * ratio, QImage::Format_Alpha8);
    coverage.fill(0);
    coverage.setDevicePixelRatio(ratio);
    QPainter painter(&coverage);
    QFont face = label.font();
    face.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(face);
    painter.drawText(QRectF(label.rect()), Qt::AlignCenter, label.text());
    painter.end();
    return coveredPixels(coverage, {}, 128);
}

QImage rendered(TimeLabel &label, qreal ratio, QImage onto, const QRegion &area)
{
    onto.setDevicePixelRatio(ratio);
    if (label.isTransparent()) { // as a see-through window's backing store clears what it repaints
        QPainter clear(&onto);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.setClipRegion(area);
        clear.fillRect(label.rect(), Qt::transparent);
    }
    // The region is rendered where it lies in the label; only an opaque label
    // fills its background.
    label.render(&onto, area.boundingRect().topLeft(), area, {});
    return onto;
}

} // namespace

class CaptionPixelsTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWholeCaptionDrawText_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<int>("points");
        for (const bool outline : {false, true}) {
            const char *outlined = outline ? " outlined" : "";
            QTest::addRow("opaque%s", outlined) << int(Look::Opaque) << outline << 40;
            QTest::addRow("see-through, smooth%s", outlined) << int(Look::Smooth) << outline << 40;
            QTest::addRow("see-through, cut out%s", outlined) << int(Look::CutOut) << outline << 40;
        }
        QTest::newRow("opaque, 12 points") << int(Look::Opaque) << false << 12;
        QTest::newRow("opaque, 200 points") << int(Look::Opaque) << false << 200;
        QTest::newRow("opaque outlined, 12 points") << int(Look::Opaque) << true << 12;
        QTest::newRow("see-through, smooth outlined, 200 points") << int(Look::Smooth) << true << 200;
        QTest::newRow("see-through, cut out, 200 points") << int(Look::CutOut) << false << 200;
    }

    // Each caption after the one before, repainted where a tick repaints it (or
    // whole when its width changed), and once whole: both as drawText paints it.
    void sameAsWholeCaptionDrawText()
    {
        QFETCH(int, look);
        QFETCH(bool, outline);
        QFETCH(int, points);
        TimeLabel label(nullptr);
        const qreal ratio = label.devicePixelRatioF();
        label.setFont(clockFont(points));
        label.setBackgroundColor(0xFFFFFF);
        label.setFontColor(0x0000FF);
        label.setTransparent(Look(look) != Look::Opaque);
        // A smooth see-through window has a see-through background: what the
        // label repaints is cleared first.
        label.setAttribute(Qt::WA_TranslucentBackground, Look(look) == Look::Smooth);
        label.setCutOut(Look(look) == Look::CutOut);
        label.setOutline(outline);
        CaptionShape shape;
        QImage shown;
        // Twice: the second time round every character is painted from what
        // was kept of it the first time.
        for (const QString &caption : captions + captions) {
            const QString before = label.text();
            const QSize sizeBefore = label.size();
            label.setCaption(caption);
            QVERIFY2(label.captionAdvance() == QFontMetricsF(label.font()).horizontalAdvance(caption),
                     qPrintable(caption));
            if (Look(look) == Look::CutOut) {
                // The label is one colour there: its digits are the window's shape.
                const std::optional<QRegion> cut = shape.update(label, ratio);
                QVERIFY(cut);
                QVERIFY2(shape.strokes().xored(strokesTheOldWay(label, ratio)).isEmpty(), qPrintable(caption));
                CaptionShape fresh;
                QVERIFY2(cut->xored(*fresh.update(label, ratio)).isEmpty(), qPrintable(caption));
                continue;
            }
            const QImage expected = paintedTheOldWay(label, ratio);
            const auto changed = differingCharacters(before, caption);
            const bool partly = !shown.isNull() && label.size() == sizeBefore && changed;
            const QRegion area = partly ? QRegion(label.charactersArea(changed->first, changed->second).toAlignedRect())
                                        : QRegion(label.rect());
            if (!partly) {
                shown = QImage(expected.size(), QImage::Format_ARGB32_Premultiplied);
                shown.fill(Qt::transparent);
            }
            shown = rendered(label, ratio, shown, area);
            QVERIFY2(shown == expected, qPrintable(u"after a tick: "_s + caption));
            QImage whole(expected.size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            QVERIFY2(rendered(label, ratio, whole, QRegion(label.rect())) == expected, qPrintable(caption));
        }
    }

    // Lines under or through the text are drawn once for a whole line, and right-
    // to-left text is ordered by the line: such captions are drawn whole, as before.
    void decoratedAndMixedTextIsDrawnWhole_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("underline");
        QTest::newRow("underlined") << u"12:34:56"_s << true;
        QTest::newRow("Hebrew date") << u"12:34 , \u05D0\u05D1 12"_s << false;
        QTest::newRow("combining mark") << u"12:34 e\u0301"_s << false;
    }
    void decoratedAndMixedTextIsDrawnWhole()
    {
        QFETCH(QString, caption);
        QFETCH(bool, underline);
        TimeLabel label(nullptr);
        QFont font = clockFont(40);
        font.setUnderline(underline);
        label.setFont(font);
        label.setTransparent(false);
        label.setCaption(caption);
        QCOMPARE(label.captionAdvance(), QFontMetricsF(label.font()).horizontalAdvance(caption));
        const qreal ratio = label.devicePixelRatioF();
        QImage whole(label.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        QVERIFY(rendered(label, ratio, whole, QRegion(label.rect())) == paintedTheOldWay(label, ratio));
    }
};

QTEST_MAIN(CaptionPixelsTest)
#include "tst_captionpixels.moc"
