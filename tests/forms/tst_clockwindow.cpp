// The clock window headless: what it shows at start, how it fits, drags, sizes
// and ticks, with a clock the test controls.
#include "exceptiondisplay.h"
#include "globals.h"
#include "nastavenizorbel.h"
#include "ui_nastavenizorbel.h"
#include "settingsfile.h"
#include "captionshape.h"
#include "xzorbel.h"
#include "zorbeloaplikaci.h"

#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

// A clock whose settings fail to read at every tick while fault holds a message,
// as a store out of memory did.
class FailingClock : public TForm1
{
public:
    using TForm1::TForm1;
    QString fault;

protected:
    IniSnapshot tickSettings() const override
    {
        if (!fault.isEmpty())
            throw std::runtime_error(fault.toStdString());
        return TForm1::tickSettings();
    }
};

QList<QMessageBox *> openMessageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

class ClockWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QDateTime fakeNow {QDate(2026, 12, 15), QTime(12, 0, 4, 300)};
    int clockReads = 0;
    int msPerRead = 0; // how far the fake clock moves on while it is read
    qint64 msToFire = 0; // how long the last fireTimer took
    std::unique_ptr<TForm1> clock;

    QString iniPath() const { return dir.filePath(QStringLiteral("zorbel.INI")); }
    void newClock()
    {
        clock = std::make_unique<TForm1>(iniPath(), [this] {
            ++clockReads;
            return std::exchange(fakeNow, fakeNow.addMSecs(msPerRead));
        });
    }
    void fireTimer()
    {
        QElapsedTimer took;
        took.start();
        QVERIFY(QMetaObject::invokeMethod(clock->Timer1, "timeout"));
        msToFire = took.elapsed();
    }
    // The wait the tick armed, from the clock it read, shortened by its own work.
    void verifyWait(int fromReading) const
    {
        const int wait = clock->Timer1->interval();
        QVERIFY2(wait <= fromReading && wait >= std::max<qint64>(1, fromReading - msToFire - 1),
                 qPrintable(QStringLiteral("%1 ms, %2 from the reading").arg(wait).arg(fromReading)));
    }

    // The pixels of the label's caption that would fall outside it, and so be cut
    // off: the caption drawn as the label places it, with room all around.
    static int inkOutside(const TimeLabel &label)
    {
        constexpr int room = 50;
        QImage image(label.size() + QSize(2 * room, 2 * room), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(label.font());
        const QRect inside(QPoint(room, room), label.size());
        painter.drawText(QRectF(inside), Qt::AlignCenter | Qt::TextDontClip, label.text());
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                outside += !inside.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
        return outside;
    }

    static void outlineRows()
    {
        QTest::addColumn<bool>("outline");
        QTest::newRow("plain digits") << false;
        QTest::newRow("outlined digits") << true;
    }

    // The rim hugs the strokes, no more than two pixels from them all round; a
    // cut-out label paints the strokes red and the rim black. (Where a
    // compositor blends the window, as on Windows, the label is not cut out and
    // its edges are smooth.)
    void verifyOutlinedFace(const QRegion &strokes, const QRegion &rim) const
    {
        QRegion reach;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                reach += strokes.translated(dx, dy);
        QVERIFY(rim.subtracted(reach).isEmpty());
        QVERIFY(!strokes.intersects(rim));
        if (!clock->Label1->isCutOut())
            return;
        const QImage face = clock->Label1->grab().toImage();
        const auto all = [&face](const QRegion &region, QRgb colour) {
            for (const QRect &r : region)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        if (face.pixel(x, y) != colour)
                            return false;
            return true;
        };
        QVERIFY2(all(strokes, qRgb(255, 0, 0)), qPrintable(clock->Label1->text()));
        QVERIFY2(all(rim, qRgb(0, 0, 0)), qPrintable(clock->Label1->text()));
    }

private slots:
    void init()
    {
        QFile::remove(iniPath());
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 4, 300));
        msPerRead = 0;
        newClock();
    }
    void cleanup() { clock.reset(); }

    void startsWithTheDefaultsAndCreatesNoFile()
    {
        const QFont font = clock->Label1->font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSize(), 40);
        QVERIFY(font.bold());
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        QCOMPARE(clock->Label1->fontColor(), clBlack);
        QCOMPARE(clock->Label1->backgroundColor(), clWhite);
        QVERIFY(!clock->Label1->isTransparent());
        QCOMPARE(clock->Color, clGray); // white background: the key turns gray
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:04"));
        QCOMPARE(clock->Label3, QStringLiteral("1"));
        QVERIFY(!clock->ShowDate && clock->ShowSeconds && !clock->LeadingZero);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(clock->pos(), QPoint(screen.width() / 2, screen.height() / 2));
        QCOMPARE(clock->size(), clock->Label1->size());
        QVERIFY(clock->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(clock->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!QFile::exists(iniPath()));
    }

    void everyResizeSnapsBack()
    {
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock.get()));
        const QSize fitted = clock->size();
        clock->resize(fitted.width() + 50, 10);
        QTRY_COMPARE(clock->size(), fitted);
    }

    void pageKeysSizeTheDigitsAndRefit()
    {
        const QSize before = clock->size();
        QTest::keyClick(clock.get(), Qt::Key_PageUp);
        QCOMPARE(clock->Label1->font().pointSize(), 41);
        QTest::keyClick(clock.get(), Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(clock->Label1->font().pointSize(), 51);
        QVERIFY(clock->width() > before.width() && clock->height() > before.height());
        QCOMPARE(clock->size(), clock->Label1->size());
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(clock.get(), Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(clock->Label1->fontSize(), 1);
        QTest::keyClick(clock.get(), Qt::Key_PageUp);
        QTest::keyClick(clock.get(), Qt::Key_PageUp);
        QTest::keyClick(clock.get(), Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(clock->Label1->fontSize(), -7); // from 3, as the original steps
        QCOMPARE(clock->Label1->font().pointSize(), 7);
        QCOMPARE(clock->size(), clock->Label1->size());
    }

    // Ctrl+wheel is Page Up / Page Down, a notch a key: the same steps and
    // bounds, parts of a notch added up, and a plain wheel is not the clock's.
    void ctrlWheelSizesAsThePageKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("taken");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("no Ctrl: nothing") << 40 << 0 << QList<int> {120, 120} << 40 << false;
        QTest::newRow("Shift alone: nothing") << 40 << int(Qt::ShiftModifier) << QList<int> {120} << 40 << false;
        QTest::newRow("a notch up") << 40 << ctrl << QList<int> {120} << 41 << true;
        QTest::newRow("two notches down at once") << 40 << ctrl << QList<int> {-240} << 38 << true;
        QTest::newRow("Shift: ten a notch") << 40 << ctrlShift << QList<int> {120, 120} << 60 << true;
        QTest::newRow("halves add up") << 40 << ctrl << QList<int> {60, 30, 30} << 41 << true;
        QTest::newRow("a part back is no notch") << 40 << ctrl << QList<int> {90, -60, 90} << 40 << true;
        QTest::newRow("down stops at 2") << 4 << ctrl << QList<int> {-120, -120, -120, -120} << 2 << true;
        QTest::newRow("Shift down from 3 as the key") << 3 << ctrlShift << QList<int> {-120, -120} << -7 << true;
        QTest::newRow("Shift up from 599 as the key") << 599 << ctrlShift << QList<int> {120, 120} << 609 << true;
    }
    void ctrlWheelSizesAsThePageKeys()
    {
        QFETCH(int, start);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, turns);
        QFETCH(int, expected);
        QFETCH(bool, taken);
        clock->Label1->setFontSize(start);
        clock->FitToLabel();
        const QPointF inside(clock->rect().center());
        for (int turn : turns) {
            QWheelEvent wheel(inside, clock->mapToGlobal(inside), QPoint(), QPoint(0, turn), Qt::NoButton,
                              Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
            QApplication::sendEvent(clock.get(), &wheel);
            QCOMPARE(wheel.isAccepted(), taken);
        }
        QCOMPARE(clock->Label1->fontSize(), expected);
        QTRY_COMPARE(clock->size(), clock->Label1->size());
    }

    void leftDragMovesByTheMouseDelta()
    {
        clock->move(100, 100);
        clock->FormMouseDown(Qt::LeftButton, QPoint(110, 120));
        clock->FormMouseMove(QPoint(130, 125));
        QCOMPARE(clock->pos(), QPoint(120, 105));
        clock->FormMouseMove(QPoint(100, 100));
        QCOMPARE(clock->pos(), QPoint(90, 80));
        clock->FormMouseUp();
        clock->FormMouseMove(QPoint(300, 300));
        QCOMPARE(clock->pos(), QPoint(90, 80));
    }

    // The press says where the window is, and the clock believes it when it is a
    // whole pixel or more from where the clock thought; at a scale above 1 the
    // press's two points come a fraction of a pixel apart, which is no move.
    void pressPlacesTheWindowOnlyWhereItIsElsewhere_data()
    {
        QTest::addColumn<QPointF>("local");
        QTest::addColumn<QPointF>("global");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("where Qt has it") << QPointF(5, 5) << QPointF(105, 105) << QPoint(100, 100);
        QTest::newRow("half a pixel off, as at scale 2") << QPointF(1.5, 0.5) << QPointF(102, 101)
                                                         << QPoint(100, 100);
        QTest::newRow("placed elsewhere by the window manager") << QPointF(5, 5) << QPointF(130, 140)
                                                                << QPoint(125, 135);
    }
    void pressPlacesTheWindowOnlyWhereItIsElsewhere()
    {
        QFETCH(QPointF, local);
        QFETCH(QPointF, global);
        QFETCH(QPoint, placed);
        clock->move(100, 100);
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(clock.get(), &press);
        QCOMPARE(clock->pos(), placed);
        QVERIFY(clock->Dragging);
    }

    // The menu opens on the release, where the button was let go: opened on the
    // press, a release over an item would run it.
    void rightDragMovesNothingAndOpensTheMenuOnRelease()
    {
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock.get()));
        const QPoint start = clock->pos();
        QTest::mousePress(clock.get(), Qt::RightButton, {}, QPoint(5, 5));
        QContextMenuEvent pressMenu(QContextMenuEvent::Mouse, QPoint(5, 5), clock->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(clock.get(), &pressMenu);
        QTest::mouseMove(clock.get(), QPoint(40, 30));
        QCOMPARE(clock->pos(), start);
        QVERIFY(!clock->Dragging);
        QVERIFY(!clock->PopupMenu1->isVisible());
        QTest::mouseRelease(clock.get(), Qt::RightButton, {}, QPoint(40, 30));
        QTRY_VERIFY(clock->PopupMenu1->isVisible());
        QCOMPARE(clock->PopupMenu1->pos(), clock->mapToGlobal(QPoint(40, 30)));
        QStringList items;
        for (QAction *action : clock->PopupMenu1->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(items, QStringList({"Nastavení...", "-", "O aplikaci...", "Konec"}));
        clock->PopupMenu1->hide();
    }

    void keyboardOpensTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void keyboardOpensTheMenu()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock.get()));
        if (key == Qt::Key_Menu) { // the platform turns the menu key into this event
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), clock->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(clock.get(), &menu);
        } else {
            QTest::keyClick(clock.get(), Qt::Key(key), modifiers);
        }
        QTRY_VERIFY(clock->PopupMenu1->isVisible());
        clock->PopupMenu1->hide();
    }

    // Kerning would make "11" narrower than "00", and a bold "4" reaches past its
    // place: either would change the window's width from second to second. Yet no
    // stroke may be cut off at the label's edges.
    void everyTimeOfOneLengthIsEquallyWideAndWhole()
    {
        for (const bool italic : {false, true}) {
            for (int points : {12, 40, 41, 100}) {
                QFont font = clock->Label1->font();
                font.setPointSize(points);
                font.setItalic(italic);
                clock->Label1->setFont(font);
                QSet<int> widths;
                for (const char *text : {"11:11:11", "00:00:00", "12:34:56", "17:47:17", "20:08:09",
                                         "12:00:03", "12:00:04", "14:44:44", "19:59:57"}) {
                    clock->Label1->setCaption(QLatin1String(text));
                    widths << clock->Label1->width();
                    QVERIFY2(inkOutside(*clock->Label1) == 0,
                             qPrintable(QStringLiteral("%1 at %2 points").arg(text).arg(points)));
                }
                QVERIFY2(widths.size() == 1, qPrintable(QStringLiteral("%1 points").arg(points)));
            }
        }
    }

    void ticksJustAfterEachSecondBoundary()
    {
        QCOMPARE(clock->Timer1->interval(), 699); // armed at start-up, after no work
        QVERIFY(clock->Timer1->isSingleShot());

        fakeNow = fakeNow.addMSecs(702); // 12:00:05.002, a little late
        fireTimer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:05"));
        verifyWait(997);
    }

    void earlyTickWaitsAndLateTickStillShowsItsSecond()
    {
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 5, 2));
        fireTimer();
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 5, 997)); // 5 ms early
        fireTimer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:05"));
        verifyWait(2);
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 6, 1));
        fireTimer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:06"));
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 7, 900)); // very late
        fireTimer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:07"));
        verifyWait(99);
    }

    // A wake-up a moment before the boundary is early; were the clock read again
    // to re-arm, that reading would fall after the boundary and aim at the next
    // one, and the second between would never be shown. One reading serves both.
    void wakeJustBeforeTheBoundaryStillShowsThatSecond()
    {
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 5, 2));
        fireTimer();
        msPerRead = 3; // each reading finds the clock 3 ms on
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 5, 999));
        clockReads = 0;
        fireTimer();
        QCOMPARE(clockReads, 1);
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:05"));
        verifyWait(1); // for the boundary at 12:00:06
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 6, 1));
        fireTimer();
        QCOMPARE(clockReads, 2);
        QCOMPARE(clock->Label1->text(), QStringLiteral("12:00:06"));
        verifyWait(998);
    }

    void clockJumpsShowAtTheNextTick()
    {
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(14, 30, 0, 500));
        fireTimer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("14:30:00"));
        verifyWait(499);
        fakeNow = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0, 999));
        fireTimer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("9:00:00"));
        verifyWait(1);
    }

    // Most runs never open a dialog: each is built the first time it is opened,
    // once, and its name is cleared with the clock that built it.
    void dialogsAreBuiltWhenFirstOpened()
    {
        QVERIFY(!Form3 && !Form7);
        Form1 = clock.get(); // as the program names it
        clock->ShowDate = true;
        clock->Nastaven1->trigger();
        QVERIFY(Form7 && Form7->isVisible());
        QVERIFY(Form7->ui->CheckBox3->isChecked());
        const TForm7 *first = Form7;
        Form7->hide();
        clock->Nastaven1->trigger();
        QCOMPARE(Form7, first);
        QVERIFY(!Form3);
        clock->Npovda1->trigger();
        QVERIFY(Form3 && Form3->isVisible());
        clock.reset();
        Form1 = nullptr;
        QVERIFY(!Form3 && !Form7);
    }

    // A tick redraws only the characters that changed; what the window shows must
    // still be the whole new caption, as a full repaint draws it: seconds that
    // change one digit or several, and times that change the caption's length.
    void shownFaceIsTheWholeNewCaption_data() { outlineRows(); }
    void shownFaceIsTheWholeNewCaption()
    {
        QFETCH(bool, outline);
        clock->Label1->setOutline(outline);
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock.get()));
        QScreen *screen = clock->screen();
        for (const QTime time : {QTime(9, 59, 58), QTime(9, 59, 59), QTime(10, 0, 0), QTime(10, 0, 1),
                                 QTime(10, 9, 59), QTime(10, 10, 0), QTime(10, 10, 1)}) {
            fakeNow = QDateTime(fakeNow.date(), time.addMSecs(10));
            fireTimer();
            QCoreApplication::processEvents();
            const QImage shown = screen->grabWindow(clock->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = clock->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown == whole, qPrintable(clock->Label1->text()));
        }
    }

    // A see-through tick renders only the characters that changed; the shape it
    // sends must still be the whole new caption's, as one built afresh. Outlined,
    // the shape is the strokes and a rim of at most two pixels around them, which
    // the label paints in the outline's colour and the strokes in the digits'.
    void seeThroughShapeFollowsTheWholeNewCaption_data() { outlineRows(); }
    void seeThroughShapeFollowsTheWholeNewCaption()
    {
        QFETCH(bool, outline);
        clock->Label1->setFontColor(0x0000FF); // red digits, with a black outline
        clock->Label1->setOutline(outline);
        clock->Label1->setTransparent(true);
        clock->ApplyColourKey();
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock.get()));
        for (const QTime time : {QTime(9, 59, 58), QTime(9, 59, 59), QTime(10, 0, 0), QTime(10, 0, 1),
                                 QTime(10, 9, 59), QTime(10, 10, 0), QTime(11, 11, 11), QTime(14, 44, 47)}) {
            fakeNow = QDateTime(fakeNow.date(), time.addMSecs(10));
            fireTimer();
            QCoreApplication::processEvents(); // the shape follows once the tick is done
            CaptionShape fresh;
            const std::optional<QRegion> afresh = fresh.update(*clock->Label1, 1);
            QVERIFY(afresh);
            // The same pixels; the rectangles may be cut differently.
            QVERIFY2(clock->mask().xored(*afresh).isEmpty(), qPrintable(clock->Label1->text()));
            const QRegion rim = afresh->subtracted(fresh.strokes());
            QCOMPARE(rim.isEmpty(), !outline);
            if (outline)
                verifyOutlinedFace(fresh.strokes(), rim);
        }
    }

    // Cut out with outlined digits, what a tick's partial repaint leaves in the
    // window must be what a whole repaint draws, wherever the cut lets it show.
    // A pixel of a "4" lies outside the "5"'s cut and in the "6"'s outline: the
    // "6" showed the "4"'s red there, beside the desktop, as nothing was drawn
    // on that pixel while the cut left it out.
    void cutOutOutlinedFaceShowsNoStaleStroke()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows always composes the desktop: a see-through face is never cut to its strokes there");
#endif
        clock->Label1->setFontSize(36);
        clock->Label1->setFontColor(0x0000FF); // red digits, with a black outline
        clock->Label1->setOutline(true);
        clock->Label1->setTransparent(true);
        clock->ApplyColourKey();
        clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock.get()));
        QVERIFY(clock->Label1->isCutOut());
        QScreen *screen = clock->screen();
        for (int second = 0; second < 20; ++second) {
            fakeNow = QDateTime(fakeNow.date(), QTime(4, 56, 50).addSecs(second).addMSecs(10));
            fireTimer();
            QCoreApplication::processEvents(); // the shape follows once the tick is done
            QCoreApplication::processEvents(); // and the label's repaint after it
            const QImage shown = screen->grabWindow(clock->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = clock->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), whole.size());
            for (const QRect &r : clock->mask())
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        QVERIFY2(shown.pixel(x, y) == whole.pixel(x, y),
                                 qPrintable(u"%1 at %2,%3"_s.arg(clock->Label1->text()).arg(x).arg(y)));
        }
    }

    // The outline goes round an underline as round the digits: as thick below
    // it as beyond its end (it was a band below and to the left, like a shadow,
    // and none at the end).
    void outlineGoesRoundTheUnderline()
    {
        QFont underlined = clock->Label1->font();
        underlined.setUnderline(true);
        clock->Label1->setFont(underlined);
        clock->Label1->setBackgroundColor(0xFFFFFF);
        clock->Label1->setFontColor(0x00FFFF); // yellow, with a black outline
        clock->Label1->setOutline(true);
        clock->Label1->setTransparent(false);
        clock->Label1->setCaption(u"12:34:56"_s);
        const QImage face = clock->Label1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto yellow = [&](int x, int y) {
            const QColor c = face.pixelColor(x, y);
            return c.red() > 200 && c.green() > 200 && c.blue() < 100;
        };
        const auto dark = [&](int x, int y) {
            const QColor c = face.pixelColor(x, y);
            return x < face.width() && y < face.height() && c.red() < 100 && c.green() < 100 && c.blue() < 100;
        };
        // The underline's last row: the lowest with yellow across most of the face.
        int line = -1, left = -1, right = -1;
        for (int y = 0; y < face.height(); ++y) {
            int count = 0, first = -1, last = -1;
            for (int x = 0; x < face.width(); ++x) {
                if (yellow(x, y)) {
                    ++count, last = x;
                    if (first < 0)
                        first = x;
                }
            }
            if (count > face.width() / 2)
                line = y, left = first, right = last;
        }
        QVERIFY(line >= 0);
        const auto darkRun = [&](int x, int y, int dx, int dy) {
            int run = 0;
            while (x + dx * (run + 1) >= 0 && dark(x + dx * (run + 1), y + dy * (run + 1)))
                ++run;
            return run;
        };
        const int below = darkRun(face.width() / 2, line, 0, 1);
        const int before = darkRun(left, line, -1, 0);
        const int beyond = darkRun(right, line, 1, 0);
        QVERIFY2(below >= 1 && below == before && below == beyond,
                 qPrintable(u"outline %1 px below the underline, %2 px before it, %3 px beyond it"_s.arg(below)
                                .arg(before)
                                .arg(beyond)));
    }

    // Shown once while it repeats; a different fault, or the same one back after
    // a good tick, is shown again. The time moves on all along.
    void repeatingTickFaultIsShownOnce()
    {
        clock.reset();
        FailingClock failing(iniPath(), [this] { return fakeNow; });
        QStringList shown;
        const ExceptionSink previous = setExceptionSink([&](const QString &text) { shown << text; });
        const auto tick = [&](const char *fault) {
            failing.fault = QString::fromLatin1(fault);
            // The file changes before each tick, so that each tick reads it: an
            // unchanged file is not read again after a good read.
            QFile file(iniPath());
            if (!file.open(QIODevice::Append) || file.write("\r\n") != 2)
                return false;
            file.close();
            fakeNow = fakeNow.addSecs(1);
            return QMetaObject::invokeMethod(failing.Timer1, "timeout");
        };
        QVERIFY(tick("std::bad_alloc") && tick("std::bad_alloc") && tick("std::bad_alloc"));
        QCOMPARE(shown, QStringList{u"std::bad_alloc."_s});
        QCOMPARE(failing.Label1->text(), u"12:00:07"_s);
        QVERIFY(tick("Unable to write to /x") && tick("Unable to write to /x"));
        QVERIFY(tick("") && tick("std::bad_alloc"));
        setExceptionSink(previous);
        QCOMPARE(shown, (QStringList{u"std::bad_alloc."_s, u"Unable to write to /x."_s, u"std::bad_alloc."_s}));
        QCOMPARE(failing.Label1->text(), u"12:00:11"_s);
    }

    // The fault's message box runs its own loop: the clock's timer goes on under
    // it, the caption advances, and the same fault opens no second box.
    void clockTicksOnUnderTheFaultsMessageBox()
    {
        clock.reset();
        FailingClock failing(iniPath(), [this] { return fakeNow; });
        failing.fault = u"std::bad_alloc"_s;
        int mostBoxes = 0;
        QString captionUnderTheBox;
        QElapsedTimer open;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QList<QMessageBox *> boxes = openMessageBoxes();
            if (boxes.isEmpty())
                return;
            if (!open.isValid()) {
                open.start();
                fakeNow = fakeNow.addSecs(1); // the next tick, the clock's own timer's
            }
            mostBoxes = std::max(mostBoxes, int(boxes.size()));
            if (failing.Label1->text() != u"12:00:06"_s && open.elapsed() < 5000)
                return;
            captionUnderTheBox = failing.Label1->text();
            watch.stop();
            for (QMessageBox *box : boxes)
                box->done(QMessageBox::Ok);
        });
        watch.start(20);
        fakeNow = fakeNow.addSecs(1);
        // Opens the box and returns once it is closed.
        QVERIFY(QMetaObject::invokeMethod(failing.Timer1, "timeout"));
        QCOMPARE(mostBoxes, 1);
        QCOMPARE(captionUnderTheBox, u"12:00:06"_s);
    }

    void seeThroughLabelCutsTheKeyColourOut()
    {
        clock->Label1->setTransparent(true);
        clock->ApplyColourKey();
        clock->FitToLabel();
        QTRY_VERIFY(!clock->mask().isEmpty()); // once the handler is done
        const QRegion shape = clock->mask();
        QVERIFY(!shape.contains(QPoint(0, 0))); // background corner: see-through
        // Some pixel of the digits is in the shape, and the shape is far smaller than
        // the window.
        QVERIFY(shape.boundingRect().width() > clock->width() / 2);
        int area = 0;
        for (const QRect &r : shape)
            area += r.width() * r.height();
        QVERIFY(area > 0 && area < clock->width() * clock->height() / 2);

        clock->Label1->setTransparent(false);
        clock->ApplyColourKey();
        QTRY_VERIFY(clock->mask().isEmpty()); // opaque again: the whole window
    }
};

QTEST_MAIN(ClockWindowTest)
#include "tst_clockwindow.moc"
