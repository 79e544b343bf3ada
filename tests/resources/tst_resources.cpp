/*
 * Checks pictures pixel by pixel: those compiled in under :/images and, in a directory fixed at
 * build time, the hicolor icons and zorbel.ico. Qt Test runs each slot, once per row where a
 * `_data` slot of the same name supplies rows. PNG files go through loadArgb, and the helpers in
 * the unnamed namespace then judge single pixels, count colours or walk the border. The .ico is
 * examined twice, as raw bytes for its stored layout and through QImageReader for its pixels. The
 * slots share no mutable state.
 */
#include "resourceprobe.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// A path on disk, unlike the ":/" paths below. The macro has to expand to a string literal, as
// QStringLiteral accepts nothing else.
const QString resourcesDir = QStringLiteral(ZORBEL_RESOURCES_DIR);

// Red must be more than twice green and more than twice blue: (150, 74, 60) passes, as 150 > 148,
// while (150, 75, 60) fails. Alpha is ignored; the border checks test it separately.
bool isReddish(QRgb p)
{
    return qRed(p) > 100 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p);
}

// Green must exceed 1.4 times red and blue, written as 10 to 14 to stay in integers: with green
// 100, red 71 passes (1000 > 994) and red 72 fails (1000 < 1008).
bool isGreenish(QRgb p)
{
    return qGreen(p) > 60 && qGreen(p) * 10 > qRed(p) * 14 && qGreen(p) * 10 > qBlue(p) * 14;
}

// Allows a spread of 3 between the channels: (120, 122, 123) is grey, (120, 122, 124) is not.
bool isGrey(QRgb p)
{
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    return hi - lo <= 3;
}

int colourCount(const QImage &image)
{
    // The keys include alpha, so one colour at two opacities counts twice.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Returns the first pixel of the outermost `rings` rings that fails `ok`,
// as "x,y", or an empty string when they all pass.
QString firstBadBorderPixel(const QImage &image, int rings, const std::function<bool(QRgb)> &ok)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Distance to the nearest edge, 0 on the outermost ring. In a 16x16 image pixel (3, 1)
            // gives min(3, 1, 12, 14) = 1, so it is tested when `rings` is 2 and skipped when it
            // is 1.
            const int ring = std::min({x, y, image.width() - 1 - x, image.height() - 1 - y});
            if (ring < rings && !ok(image.pixel(x, y)))
                return QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    return {};
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void imagesLoadFromResources_data();
    void imagesLoadFromResources();
    void applicationIconIsAFramedClockInAPalette_data();
    void applicationIconIsAFramedClockInAPalette();
    void buttonPicturesHaveTheirColour_data();
    void buttonPicturesHaveTheirColour();
    void disabledButtonsAreGreyCopies_data();
    void disabledButtonsAreGreyCopies();
    void hicolorIconsHaveTheirNominalSizes();
    void windowsIconHoldsBothSizesIn256Colours();
};

void TestResources::imagesLoadFromResources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("icon 16") << ":/images/zorbel16.png" << QSize(16, 16);
    QTest::newRow("icon 32") << ":/images/zorbel32.png" << QSize(32, 32);
    QTest::newRow("cross") << ":/images/cross.png" << QSize(18, 18);
    QTest::newRow("cross disabled") << ":/images/cross-disabled.png" << QSize(18, 18);
    QTest::newRow("tick") << ":/images/tick.png" << QSize(18, 18);
    QTest::newRow("tick disabled") << ":/images/tick-disabled.png" << QSize(18, 18);
}

void TestResources::imagesLoadFromResources()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    // loadArgb returns a null image for a missing file and for an undecodable one alike, so
    // existence is checked first to tell them apart.
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not registered"));
    const QImage image = loadArgb(path);
    QVERIFY2(!image.isNull(), qPrintable(path + " does not decode"));
    QCOMPARE(image.size(), size);
}

void TestResources::applicationIconIsAFramedClockInAPalette_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
}

void TestResources::applicationIconIsAFramedClockInAPalette()
{
    QFETCH(int, size);
    const QImage icon = loadArgb(QStringLiteral(":/images/zorbel%1.png").arg(size));
    QVERIFY(!icon.isNull());

    // The loaded image is ARGB32 and has no palette left to inspect, so the number of distinct
    // colours stands in for it.
    QVERIFY2(colourCount(icon) <= 256, qPrintable(QString::number(colourCount(icon))));

    // Both sizes have a frame at least two pixels deep.
    const QString bad = firstBadBorderPixel(icon, 2, [](QRgb p) { return qAlpha(p) == 255 && isReddish(p); });
    QVERIFY2(bad.isEmpty(), qPrintable("frame pixel " + bad + " is not opaque red"));

    // Inside the frame: a light face with dark hands and marks on it.
    int light = 0;
    int dark = 0;
    int inside = 0;
    // The middle half in each direction: 4 to 11 at size 16, which is 64 pixels, and 8 to 23 at
    // size 32, which is 256.
    for (int y = size / 4; y < size - size / 4; ++y) {
        for (int x = size / 4; x < size - size / 4; ++x) {
            const QRgb p = icon.pixel(x, y);
            ++inside;
            // Red pixels still count in `inside`, so too much red here makes the light share fail.
            if (isReddish(p))
                continue;
            if (qGray(p) > 200)
                ++light;
            else if (qGray(p) < 80)
                ++dark;
        }
    }
    QVERIFY2(light * 2 > inside, qPrintable(QStringLiteral("light %1 of %2").arg(light).arg(inside)));
    QVERIFY2(dark >= 4, qPrintable(QStringLiteral("dark %1").arg(dark)));
}

void TestResources::buttonPicturesHaveTheirColour_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("green");

    QTest::newRow("cross") << ":/images/cross.png" << false;
    QTest::newRow("tick") << ":/images/tick.png" << true;
}

void TestResources::buttonPicturesHaveTheirColour()
{
    QFETCH(QString, path);
    QFETCH(bool, green);
    const QImage image = loadArgb(path);
    QVERIFY(!image.isNull());

    // These coordinates assume an 18x18 picture, the size asserted in imagesLoadFromResources;
    // another size needs new corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(17, 0), QPoint(0, 17), QPoint(17, 17)})
        QVERIFY2(qAlpha(image.pixel(corner)) == 0, "background is not transparent");

    int opaque = 0;
    int coloured = 0;
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                ++transparent;
            // Partly transparent pixels enter neither count, so the two need not add up to the
            // whole picture.
            if (qAlpha(p) < 255)
                continue;
            ++opaque;
            if (green ? isGreenish(p) : isReddish(p))
                ++coloured;
        }
    }
    // A symbol, not a filled square, and one of the expected colour.
    QVERIFY2(opaque >= 30, qPrintable(QString::number(opaque)));
    // Over a third has to be empty: at least 109 of 18 * 18 = 324 pixels.
    QVERIFY2(transparent * 3 > image.width() * image.height(), qPrintable(QString::number(transparent)));
    // Nine tenths suffice, so with 30 opaque pixels three may miss the colour.
    QVERIFY2(coloured * 10 >= opaque * 9, qPrintable(QStringLiteral("%1 of %2").arg(coloured).arg(opaque)));
}

void TestResources::disabledButtonsAreGreyCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("cross") << "cross";
    QTest::newRow("tick") << "tick";
}

void TestResources::disabledButtonsAreGreyCopies()
{
    QFETCH(QString, name);
    const QImage enabled = loadArgb(":/images/" + name + ".png");
    const QImage disabled = loadArgb(":/images/" + name + "-disabled.png");
    QVERIFY(!enabled.isNull());
    QVERIFY(!disabled.isNull());
    // The loop reads both pictures at the same coordinates, so the sizes have to agree first.
    QCOMPARE(disabled.size(), enabled.size());
    QVERIFY(disabled != enabled);

    int visible = 0;
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb d = disabled.pixel(x, y);
            const QRgb e = enabled.pixel(x, y);
            if (qAlpha(d) > 0) {
                ++visible;
                QVERIFY2(isGrey(d), qPrintable(QStringLiteral("pixel %1,%2 has colour").arg(x).arg(y)));
            }
            // Same symbol: the visible shape matches the enabled picture.
            QVERIFY2((qAlpha(d) >= 128) == (qAlpha(e) >= 128),
                     qPrintable(QStringLiteral("shape differs at %1,%2").arg(x).arg(y)));
        }
    }
    // Two nearly empty pictures could satisfy the loop, so a minimum is required.
    QVERIFY(visible >= 30);
}

void TestResources::hicolorIconsHaveTheirNominalSizes()
{
    const QDir hicolor(resourcesDir + "/icons/hicolor");
    QVERIFY2(hicolor.exists(), qPrintable(hicolor.path()));

    const QRegularExpression sizeDir(QStringLiteral("^(\\d+)x(\\d+)$"));
    QList<int> sizes;
    for (const QString &dir : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto match = sizeDir.match(dir);
        QVERIFY2(match.hasMatch(), qPrintable("unexpected folder " + dir));
        const int width = match.captured(1).toInt();
        const int height = match.captured(2).toInt();
        QCOMPARE(height, width);

        const QString path = hicolor.filePath(dir + "/apps/zorbel.png");
        const QImage icon = loadArgb(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(width, height));
        // Drawn at every size, not just scaled: the frame stays crisp red
        // right to the edge.
        const QString bad = firstBadBorderPixel(icon, 1, [](QRgb p) { return qAlpha(p) == 255 && isReddish(p); });
        QVERIFY2(bad.isEmpty(), qPrintable(dir + ": frame pixel " + bad + " is not opaque red"));
        sizes.append(width);
    }
    // Folders arrive in name order, where 128x128 precedes 16x16, so the widths are sorted as
    // numbers before the comparison. A missing or additional size fails it.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
}

void TestResources::windowsIconHoldsBothSizesIn256Colours()
{
    const QString path = resourcesDir + "/zorbel.ico";
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray data = file.readAll();

    // ICONDIR, then one 16-byte ICONDIRENTRY per image. 8 bits per pixel is
    // what makes an entry a 256-colour icon for Windows.
    QVERIFY(data.size() >= 6);
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));
    const int count = qFromLittleEndian<quint16>(bytes + 4);
    QCOMPARE(count, 2);
    // With two entries this needs 6 + 32 = 38 bytes, and it keeps the reads in the loop within the
    // data.
    QVERIFY(data.size() >= 6 + 16 * count);
    QSet<int> entrySizes;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = bytes + 6 + 16 * i;
        QCOMPARE(int(entry[0]), int(entry[1]));
        QCOMPARE(qFromLittleEndian<quint16>(entry + 6), quint16(8));
        const quint32 length = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        // The sum is taken in 64 bits: in 32 bits an offset of 4294967290 plus a length of 10
        // would wrap to 4 and pass.
        QVERIFY(qint64(offset) + length <= data.size());
        entrySizes.insert(entry[0]);
    }
    // Together with the count of 2 this means one entry of each size; two 16s would collapse into
    // {16}.
    QCOMPARE(entrySizes, (QSet<int>{16, 32}));

    // And it decodes to the same pictures.
    QImageReader reader(path, "ico");
    QCOMPARE(reader.imageCount(), 2);
    QSet<int> decodedSizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(colourCount(image) <= 256);
        // The decoded width picks the PNG to compare with. Both sides are ARGB32, as QImage
        // equality also demands equal formats.
        const QImage png = loadArgb(QStringLiteral(":/images/zorbel%1.png").arg(image.width()));
        QCOMPARE(image, png);
        decodedSizes.insert(image.width());
    }
    QCOMPARE(decodedSizes, (QSet<int>{16, 32}));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
