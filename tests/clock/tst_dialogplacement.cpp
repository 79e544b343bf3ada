// Where the settings dialog and the about box open on a screen: the designed
// place when the frame fits the screen's free area, moved inside it otherwise.
#include "dialogplacement.h"

#include <QtTest>

namespace {

// Expected points at a right or bottom edge, or at a centre, are worked out from these sizes.
const QSize settingsFrame(322, 236);
const QSize aboutFrame(281, 285);

} // namespace

class DialogPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void settingsDialog_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect hd(0, 0, 1280, 800);
        QTest::newRow("fits") << hd << hd << QPoint(416, 235);
        QTest::newRow("fits above a bottom panel") << hd << QRect(0, 0, 1280, 760) << QPoint(416, 235);
        QTest::newRow("second screen to the right")
            << QRect(1280, 0, 1024, 768) << QRect(1280, 0, 1024, 768) << QPoint(1696, 235);
        // The design counts from the screen's own corner, even a negative one: -1024 + 416 = -608
        // and -200 + 235 = 35.
        QTest::newRow("screen left of and above the first")
            << QRect(-1024, -200, 1024, 768) << QRect(-1024, -200, 1024, 768) << QPoint(-608, 35);
        // 416 + 322 = 738 passes the right edge at 640, so x becomes 640 - 322 = 318. Each axis
        // moves by itself, so y stays 235.
        QTest::newRow("overflows right") << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480) << QPoint(318, 235);
        QTest::newRow("overflows bottom") << QRect(0, 0, 1024, 450) << QRect(0, 0, 1024, 450) << QPoint(416, 214);
        QTest::newRow("bottom panel covers the design")
            << QRect(0, 0, 1024, 480) << QRect(0, 0, 1024, 450) << QPoint(416, 214);
        // The design counts from the whole screen, not the free area, or y would be 260 + 235 =
        // 495. Here 235 is under the panel and moves down just to 260.
        QTest::newRow("top panel: design starts below it")
            << QRect(0, 0, 1024, 768) << QRect(0, 260, 1024, 508) << QPoint(416, 260);
        // 1366 x 768 at scale 2, as the second of two such screens.
        QTest::newRow("scale 2, second screen")
            << QRect(1366, 0, 683, 384) << QRect(1366, 0, 683, 384) << QPoint(1727, 148);
        // Neither axis fits, so the area's top left corner wins; fitting the far edges would give
        // 78, 14.
        QTest::newRow("larger than the screen")
            << QRect(100, 50, 300, 200) << QRect(100, 50, 300, 200) << QPoint(100, 50);
    }

    void settingsDialog()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        const QPoint placed = DialogPlacement::atDesign(DialogPlacement::SettingsPosition, settingsFrame,
                                                        screen, available);
        QTEST(placed, "expected");
        // A frame larger than the free area cannot lie inside it, so those rows check the point
        // alone.
        if (available.width() >= settingsFrame.width() && available.height() >= settingsFrame.height())
            QVERIFY(available.contains(QRect(placed, settingsFrame)));
    }

    void aboutBox_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // (1024 - 281) / 2 = 371.5 and (768 - 285) / 2 = 241.5; the halves are dropped.
        QTest::newRow("first screen") << QRect(0, 0, 1024, 768) << QPoint(371, 241);
        QTest::newRow("second screen") << QRect(1024, 0, 1024, 768) << QPoint(1395, 241);
        // Centred in the free area: 30 + (738 - 285) / 2 = 256.5, cut to 256.
        QTest::newRow("below a top panel") << QRect(0, 30, 1024, 738) << QPoint(371, 256);
        QTest::newRow("scale 2 of 1366 x 768") << QRect(0, 0, 683, 384) << QPoint(201, 49);
        // Centring alone would give a negative offset, (200 - 281) / 2, so the area's corner is
        // the limit.
        QTest::newRow("larger than the screen") << QRect(0, 0, 200, 200) << QPoint(0, 0);
    }

    void aboutBox()
    {
        QFETCH(QRect, available);
        QTEST(DialogPlacement::centred(aboutFrame, available), "expected");
    }
};

QTEST_APPLESS_MAIN(DialogPlacementTest)
#include "tst_dialogplacement.moc"
