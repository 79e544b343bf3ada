// Outlined digits on a colour-keyed window, painted by Windows' own font engine.
//
// Windows keys out only the pixels of exactly the key's colour: a digit's
// smoothed edge blended with the key stays on the screen as a rim of neither
// colour. The outline is there to take those blends, so it must lie under
// every pixel a digit's glyph touches, wherever the font engine's hinting puts
// the glyph's edges (it may draw them well inside the outline path's).

#include "clockrules.h"
#include "colors.h"
#include "timelabel.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr TColor red = 0x0000FF; // TColor is 0x00BBGGRR

// Whether c lies on the line from a to z within 4 per channel: a smoothed edge
// from one to the other.
bool blendOf(QColor a, QColor z, QColor c)
{
    const int da[3] = {a.red(), a.green(), a.blue()};
    const int dz[3] = {z.red(), z.green(), z.blue()};
    const int dc[3] = {c.red(), c.green(), c.blue()};
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(dz[i] - da[i]) > std::abs(dz[widest] - da[widest]))
            widest = i;
    const double t = double(dc[widest] - da[widest]) / (dz[widest] - da[widest]);
    if (t < -0.02 || t > 1.02)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(da[i] + t * (dz[i] - da[i]) - dc[i]) > 4)
            return false;
    return true;
}

} // namespace

class OutlinedKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            QSKIP("needs Windows' own platform, whose colour key makes the outline's edge hard");
    }

    // Every digit at every place of the line, so at the fractions of a pixel
    // that each place gives its glyph.
    void everyDigitIsOutlined_data()
    {
        QTest::addColumn<QString>("caption");
        const QString digits = QStringLiteral("0123456789");
        for (int shift = 0; shift < digits.size(); ++shift) {
            const QString caption = digits.mid(shift) + digits.left(shift);
            QTest::newRow(qPrintable(caption)) << caption;
        }
        QTest::newRow("a time") << QStringLiteral("19:09:40");
    }
    void everyDigitIsOutlined()
    {
        QFETCH(QString, caption);
        const TColor outline = ClockRules::outlineColour(red);
        const TColor key = ClockRules::keyColour(clWhite, clWhite, red, true, outline);
        // The window paints the key wherever the see-through label does not.
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, toQColor(key));
        window.setPalette(palette);
        TimeLabel label(&window);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        label.setFont(font);
        label.setFontSize(40);
        label.setTransparent(true);
        label.setFontColor(red);
        label.setOutline(true);
        label.setCaption(caption);
        label.adjustSize();
        window.resize(label.size());

        QImage painted(window.size(), QImage::Format_RGB32);
        window.render(&painted);

        const QColor digitColour = toQColor(red), outlineColour = toQColor(outline), keyColour = toQColor(key);
        QStringList faults;
        int digitPixels = 0, outlinePixels = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QColor c = painted.pixelColor(x, y);
                digitPixels += c == digitColour;
                outlinePixels += c == outlineColour;
                if (c == digitColour || c == outlineColour || c == keyColour || blendOf(digitColour, outlineColour, c))
                    continue;
                faults << QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y);
            }
        }
        QVERIFY2(digitPixels > 0 && outlinePixels > 0, "the digits and their outline are painted");
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 pixels blend with the key, first %2")
                                                  .arg(faults.size())
                                                  .arg(faults.mid(0, 5).join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(OutlinedKey)
#include "tst_outlinedkey.moc"
