// The clock's rules on their own: time text, colour key, size keys, position
// arithmetic, whose a move is, and tick timing.
#include "clockrules.h"
#include "exceptiondisplay.h"

#include <QtTest>

using namespace ClockRules;

// Checks the ClockRules functions and exceptionText on plain values, with no window made. Where a
// slot has a partner named with _data, Qt Test lets that one fill a table first, then runs the
// slot once per row; the slot fetches the columns by name and compares one result, so names and
// types must agree between the two. The other slots hold their cases themselves. Times, and the
// milliseconds since a placement or a screen change, are passed in as arguments, so no case waits
// or reads the system clock. The slots share no state and may run singly.
class ClockRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Only the hour follows leadingZero; minutes and seconds keep two digits either way. So 9, 5,
    // 7 reads "9:05:07" without the zero and "09:05:07" with it, and midnight still shows one "0"
    // for its hour.
    void timeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("expected");
        const QTime t(9, 5, 7);
        QTest::newRow("plain") << t << false << false << "9:05";
        QTest::newRow("seconds") << t << false << true << "9:05:07";
        QTest::newRow("zero+seconds") << t << true << true << "09:05:07";
        QTest::newRow("zero") << t << true << false << "09:05";
        QTest::newRow("midnight") << QTime(0, 0, 0) << false << true << "0:00:00";
        QTest::newRow("midnight zero") << QTime(0, 0, 0) << true << true << "00:00:00";
        QTest::newRow("no 12-hour form") << QTime(23, 59, 59) << true << true << "23:59:59";
        QTest::newRow("ten is two digits") << QTime(10, 10, 10) << true << true << "10:10:10";
    }
    void timeText()
    {
        QFETCH(QTime, time);
        QFETCH(bool, leadingZero);
        QFETCH(bool, seconds);
        QFETCH(QString, expected);
        // The slot has the same name as the function it tests and hides it inside the class, so
        // the call has to be qualified even with the using directive above.
        QCOMPARE(ClockRules::timeText(time.hour(), time.minute(), time.second(), leadingZero, seconds), expected);
    }

    // The key has to differ from the digits, from the outline if there is one, and from the
    // background when that is opaque. Each row gives the key in use before the call as current; it
    // may stay when nothing clashes with it, as white does over red with black digits.
    void keyColour_data()
    {
        QTest::addColumn<TColor>("current");
        QTest::addColumn<TColor>("background");
        QTest::addColumn<TColor>("font");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<std::optional<TColor>>("outline");
        QTest::addColumn<TColor>("expected");
        // A TColor has red in its lowest byte and blue in its third, the reverse of the usual
        // 0xRRGGBB order.
        const TColor red = 0x0000FF, blue = 0xFF0000;
        const std::optional<TColor> none;
        QTest::newRow("white bg, black digits: gray") << clWhite << clWhite << clBlack << false << none << clGray;
        // The background is see-through here, yet the key still leaves white, and likewise gray in
        // the next row. Transparency alone therefore does not keep a key that equals the
        // background; the digits' colour counts too, since gray over gray does stay for black
        // digits further down.
        QTest::newRow("white bg, gray digits: silver") << clWhite << clWhite << clGray << true << none << clSilver;
        QTest::newRow("white digits on gray: silver") << clGray << clGray << clWhite << true << none << clSilver;
        QTest::newRow("white digits on blue: gray") << clWhite << blue << clWhite << true << none << clGray;
        QTest::newRow("other colours keep the key") << clGray << red << clBlack << true << none << clGray;
        QTest::newRow("design white stays") << clWhite << red << clBlack << true << none << clWhite;
        // Mended: the key never swallows the digits ...
        QTest::newRow("gray digits, key gray") << clGray << red << clGray << true << none << clSilver;
        QTest::newRow("white digits... key white") << clWhite << red << clWhite << true << none << clGray;
        // ... nor an opaque background.
        QTest::newRow("opaque gray bg, key gray") << clGray << clGray << clBlack << false << none << clSilver;
        QTest::newRow("opaque silver bg, gray digits") << clGray << clSilver << clGray << false << none << clWhite;
        QTest::newRow("see-through gray bg may be the key") << clGray << clGray << clBlack << true << none << clGray;
        // Stored colours with a high byte are the colours the window shows.
        const TColor grayHigh = TColor(0xFF808080), whiteHigh = TColor(0xFFFFFFFF);
        // 0xFF808080 without its top byte is 0x808080, which is clGray. Comparing the raw numbers
        // would miss the match and could return gray, the colour of the digits.
        QTest::newRow("gray digits stored with a high byte") << clWhite << clWhite << grayHigh << true << none << clSilver;
        QTest::newRow("white digits stored with a high byte") << clWhite << clGray << whiteHigh << true << none << clSilver;
        QTest::newRow("white bg stored with a high byte") << clWhite << whiteHigh << clBlack << false << none << clGray;
        // An outline is kept off the key too, so it never vanishes with it.
        QTest::newRow("white outline, key white") << clWhite << red << blue << true << std::optional(clWhite) << clGray;
        // Black is taken by the outline, gray by the digits and silver by the opaque background,
        // so the key has to move on to white.
        QTest::newRow("black outline, gray digits on silver")
            << clBlack << clSilver << clGray << false << std::optional(clBlack) << clWhite;
    }
    void keyColour()
    {
        QFETCH(TColor, current);
        QFETCH(TColor, background);
        QFETCH(TColor, font);
        QFETCH(bool, transparent);
        QFETCH(std::optional<TColor>, outline);
        QFETCH(TColor, expected);
        QCOMPARE(ClockRules::keyColour(current, background, font, transparent, outline), expected);
    }

    // The outline stands out from the digits: black for light digits, white for
    // dark ones, by luminance rather than by the sum of the channels (pure blue
    // is dark, pure green is light).
    void outlineColour_data()
    {
        QTest::addColumn<TColor>("digits");
        QTest::addColumn<TColor>("expected");
        QTest::newRow("black") << clBlack << clWhite;
        QTest::newRow("white") << clWhite << clBlack;
        QTest::newRow("blue") << TColor(0xFF0000) << clWhite;
        QTest::newRow("green") << TColor(0x00FF00) << clBlack;
        // Red and dark gray together rule out weighting the stored channel values directly. With
        // the common red weights of 0.2126 or 0.299, red comes to about 54 or 76 of 255, below the
        // 80 of 0x505050, yet red needs black and dark gray needs white. In linear light the order
        // turns round: about 0.21 for red against 0.08.
        QTest::newRow("red") << TColor(0x0000FF) << clBlack;
        QTest::newRow("yellow") << TColor(0x00FFFF) << clBlack;
        QTest::newRow("gray") << clGray << clBlack;
        QTest::newRow("dark gray") << TColor(0x505050) << clWhite;
        QTest::newRow("high byte ignored") << TColor(0xFF000000) << clWhite;
    }
    void outlineColour()
    {
        QFETCH(TColor, digits);
        QFETCH(TColor, expected);
        QCOMPARE(ClockRules::outlineColour(digits), expected);
    }

    // 39.5 and 40 fix the place where the width steps from 1 to 2, and a size as small as 8 still
    // gets an outline. The last case names the constant, so it follows a change of WidestOutline
    // as long as size 1600 still reaches it.
    void outlineWidth()
    {
        QCOMPARE(ClockRules::outlineWidth(8), 1);
        QCOMPARE(ClockRules::outlineWidth(39.5), 1);
        QCOMPARE(ClockRules::outlineWidth(40), 2);
        QCOMPARE(ClockRules::outlineWidth(1600), WidestOutline);
    }

    // Page Down acts only on sizes above 2 and Page Up only on sizes below 600; the step is 1, or
    // 10 with Shift. The result is not clamped afterwards, so one Shift step may land outside
    // those bounds.
    void fontSizeKeys_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("expected");
        // The cast is needed because the column is declared int, and Qt Test checks the type of
        // each value against its column.
        QTest::newRow("down") << 40 << int(Qt::Key_PageDown) << false << 39;
        QTest::newRow("up") << 40 << int(Qt::Key_PageUp) << false << 41;
        QTest::newRow("shift down") << 40 << int(Qt::Key_PageDown) << true << 30;
        QTest::newRow("shift up") << 40 << int(Qt::Key_PageUp) << true << 50;
        QTest::newRow("down at 3") << 3 << int(Qt::Key_PageDown) << false << 2;
        QTest::newRow("down at 2 does nothing") << 2 << int(Qt::Key_PageDown) << false << 2;
        QTest::newRow("down at 1 does nothing") << 1 << int(Qt::Key_PageDown) << true << 1;
        // The bounds are tested before the step.
        QTest::newRow("shift down from 3 gives -7") << 3 << int(Qt::Key_PageDown) << true << -7;
        // 11 passes the bound, so the full 10 comes off and leaves 1, where a further Page Down
        // does nothing.
        QTest::newRow("shift down from 11") << 11 << int(Qt::Key_PageDown) << true << 1;
        QTest::newRow("down at -7 does nothing") << -7 << int(Qt::Key_PageDown) << false << -7;
        // Page Up has no lower bound, which gives a negative size a way back: -7 becomes -6.
        QTest::newRow("up from -7") << -7 << int(Qt::Key_PageUp) << false << -6;
        QTest::newRow("up at 599") << 599 << int(Qt::Key_PageUp) << false << 600;
        QTest::newRow("up at 600 does nothing") << 600 << int(Qt::Key_PageUp) << false << 600;
        // 599 is still below 600, so the whole step of 10 is added and gives 609.
        QTest::newRow("shift up past 600") << 599 << int(Qt::Key_PageUp) << true << 609;
        QTest::newRow("other keys") << 40 << int(Qt::Key_Space) << true << 40;
    }
    void fontSizeKeys()
    {
        QFETCH(int, size);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, expected);
        QCOMPARE(ClockRules::fontSizeAfterKey(size, key, shift), expected);
    }

    void shownPointSize()
    {
        // The shown size is the stored one without its sign, and at least 1: the -7 that
        // Shift+Page Down can leave is shown as 7, and 0 as 1. The first pair is spelled out
        // because the list's element type is deduced from it.
        for (const auto &[stored, shown] : {std::pair{40, 40}, {1, 1}, {0, 1}, {-1, 1}, {-7, 7}})
            QCOMPARE(ClockRules::shownPointSize(stored), shown);
    }

    // A position is stored as a percentage of the screen's extent in single precision, and turned
    // back into pixels by cutting the fraction off toward zero.
    void position()
    {
        QCOMPARE(ClockRules::positionFromPercent(800, 25.0), 200);
        QCOMPARE(ClockRules::positionFromPercent(800, 50.0), 400);
        QCOMPARE(ClockRules::positionFromPercent(600, double(ClockRules::percentFromPosition(143, 600))), 143);
        // 125 of 768 is 16.27604166... percent. The nearest single-precision value lies just below
        // that, so the way back gives slightly less than 125 and the cut leaves 124.
        QCOMPARE(ClockRules::positionFromPercent(768, double(ClockRules::percentFromPosition(125, 768))), 124); // one nearer zero
        QCOMPARE(ClockRules::positionFromPercent(800, -3.5), -28);
        // -0.1 percent of 800 is -0.8, which rounding down would turn into -1.
        QCOMPARE(ClockRules::positionFromPercent(800, -0.1), 0); // toward zero, not down
        // The product is far beyond the range of int, so it has to be limited before the
        // conversion.
        QCOMPARE(ClockRules::positionFromPercent(800, 1e30), 1000000);
        QCOMPARE(double(ClockRules::percentFromPosition(201, 800)), 25.125);
        // Both sides are widened to double because QCOMPARE lets floats differ by about one part
        // in 100,000, but doubles by only about one in a million million.
        QCOMPARE(double(ClockRules::percentFromPosition(143, 600)), double(23.833334f));
        // One pixel past the middle is 50.125 percent and must not collapse into the default of
        // 50.
        QVERIFY(ClockRules::percentFromPosition(401, 800) > 50.0f);
    }

    void positionRoundTrip()
    {
        // Through single precision a position may come back one pixel nearer zero,
        // never more and never further out.
        for (int extent : {600, 768, 800, 1080, 1920, 2160}) {
            // Negative positions are included because a window may stand partly or wholly left of
            // or above the origin.
            for (int pos = -extent; pos <= extent; ++pos) {
                const int back = ClockRules::positionFromPercent(extent, double(ClockRules::percentFromPosition(pos, extent)));
                const int drift = pos - back;
                // The permitted drift changes sign with the position, since the cut goes toward
                // zero on both sides: 125 may return as 124, and -125 as -124, but neither as 126
                // or -126.
                QVERIFY2(pos >= 0 ? (drift == 0 || drift == 1) : (drift == 0 || drift == -1),
                         qPrintable(QStringLiteral("%1 of %2 came back as %3").arg(pos).arg(extent).arg(back)));
            }
        }
    }

    // The slot compares each position with a placement at 170,153. One pixel of difference is
    // forgiven only at a fractional scale; at 1.0 and 2.0 the match must be exact.
    void wherePlaced_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("expected");
        QTest::newRow("unscaled, same pixel") << QPoint(170, 153) << 1.0 << true;
        QTest::newRow("unscaled, one pixel off") << QPoint(170, 154) << 1.0 << false;
        QTest::newRow("scale 2 rounds nothing") << QPoint(171, 153) << 2.0 << false;
        QTest::newRow("scale 1.5, rounded back one off") << QPoint(170, 154) << 1.5 << true;
        // Two pixels off is more than rounding explains, so this counts as a real move.
        QTest::newRow("scale 1.5, moved") << QPoint(168, 153) << 1.5 << false;
    }
    void wherePlaced()
    {
        QFETCH(QPoint, position);
        QFETCH(qreal, ratio);
        QFETCH(bool, expected);
        QCOMPARE(ClockRules::isWherePlaced(position, QPoint(170, 153), ratio), expected);
    }

    // Rows run in order of precedence: the program's own placing first, then a move that did not
    // come from the window system, then the answers to a placement and to a screen change. What
    // none of these claims belongs to the user.
    void whoseMove_data()
    {
        QTest::addColumn<bool>("placing");
        QTest::addColumn<bool>("byWindowSystem");
        QTest::addColumn<std::optional<qint64>>("sincePlaced");
        QTest::addColumn<std::optional<qint64>>("sinceScreens");
        QTest::addColumn<MoveOwner>("expected");
        // An empty optional means that the event has not happened at all, which is different from
        // 0, where it has happened just now.
        const std::optional<qint64> never;
        const auto ms = [](qint64 n) { return std::optional(n); };
        // The program's own placing is its own, whenever it comes.
        QTest::newRow("placing") << true << false << never << never << MoveOwner::Program;
        QTest::newRow("placing, reported") << true << true << ms(0) << ms(0) << MoveOwner::Program;
        // The drag moves the window itself: the user's, even just after a placement
        // or a screen change.
        QTest::newRow("drag") << false << false << never << never << MoveOwner::User;
        QTest::newRow("drag just after placing") << false << false << ms(10) << ms(10) << MoveOwner::User;
        // The window manager's moves.
        QTest::newRow("never placed") << false << true << never << never << MoveOwner::User;
        QTest::newRow("at placing") << false << true << ms(0) << never << MoveOwner::PlacementAnswer;
        QTest::newRow("within 1 s of placing") << false << true << ms(999) << never << MoveOwner::PlacementAnswer;
        // The limit itself is outside: 999 ms still counts as an answer, 1000 does not. The 5 s
        // after a screen change end the same way, at 4999 and 5000.
        QTest::newRow("1 s after placing") << false << true << ms(1000) << never << MoveOwner::User;
        QTest::newRow("at a screen change") << false << true << ms(3000) << ms(0) << MoveOwner::ScreensAnswer;
        QTest::newRow("within 5 s of a screen change") << false << true << ms(6000) << ms(4999)
                                                        << MoveOwner::ScreensAnswer;
        QTest::newRow("5 s after a screen change") << false << true << ms(6000) << ms(5000) << MoveOwner::User;
        QTest::newRow("screens changed, never placed") << false << true << never << ms(100)
                                                        << MoveOwner::ScreensAnswer;
        // Just placed after the screens changed: the clock stands where the
        // program put it, and the answer is only ignored, not undone.
        QTest::newRow("placed after a screen change") << false << true << ms(200) << ms(300)
                                                       << MoveOwner::PlacementAnswer;
    }
    void whoseMove()
    {
        QFETCH(bool, placing);
        QFETCH(bool, byWindowSystem);
        QFETCH(std::optional<qint64>, sincePlaced);
        QFETCH(std::optional<qint64>, sinceScreens);
        QFETCH(MoveOwner, expected);
        QCOMPARE(ClockRules::whoseMove(placing, byWindowSystem, sincePlaced, sinceScreens), expected);
    }

    // The drag stood at 100,100 and asked for 200,150 last.
    void placeAfterDrag_data()
    {
        // The result is the place to keep after a drag: nothing if the window did not move, the
        // place asked for if it got there, otherwise where it really stands.
        QTest::addColumn<QPoint>("actual");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<std::optional<QPoint>>("expected");
        const std::optional<QPoint> nothing;
        QTest::newRow("went where asked") << QPoint(200, 150) << 1.0 << std::optional(QPoint(200, 150));
        // weston's Xwayland: every move refused, so the place stays as it was.
        QTest::newRow("refused") << QPoint(100, 100) << 1.0 << nothing;
        QTest::newRow("pushed elsewhere") << QPoint(180, 150) << 1.0 << std::optional(QPoint(180, 150));
        // A fraction of a scale rounds either way by a pixel.
        QTest::newRow("scale 1.5, where asked, rounded") << QPoint(201, 149) << 1.5
                                                         << std::optional(QPoint(200, 150));
        // One pixel off the starting place in both directions is still a refusal at this scale;
        // taking it as a move would shift the kept place although the window never left.
        QTest::newRow("scale 1.5, refused, rounded") << QPoint(99, 101) << 1.5 << nothing;
        // Without scaling there is no rounding to forgive, so the same one-pixel difference is a
        // real position and is returned as it is.
        QTest::newRow("unscaled, a pixel short") << QPoint(199, 150) << 1.0 << std::optional(QPoint(199, 150));
    }
    void placeAfterDrag()
    {
        QFETCH(QPoint, actual);
        QFETCH(qreal, ratio);
        QFETCH(std::optional<QPoint>, expected);
        QCOMPARE(ClockRules::placeAfterDrag(actual, QPoint(200, 150), QPoint(100, 100), ratio), expected);
    }

    void tickIsArmedForTheLastMillisecondBeforeTheBoundary_data()
    {
        QTest::addColumn<int>("msec");
        QTest::addColumn<int>("expected");
        // The wait is 999 less the current millisecond, which ends it just before the next second
        // rather than after it.
        QTest::newRow("at the boundary") << 0 << 999;
        QTest::newRow("just after") << 2 << 997;
        QTest::newRow("middle") << 500 << 499;
        // 999 less 999 would be 0, so the wait is raised to 1.
        QTest::newRow("last ms: never 0, which would spin") << 999 << 1;
    }
    void tickIsArmedForTheLastMillisecondBeforeTheBoundary()
    {
        QFETCH(int, msec);
        QFETCH(int, expected);
        QCOMPARE(ClockRules::msToNextTick(QDateTime(QDate(2026, 12, 15), QTime(12, 0, 4, msec))), expected);
    }

    // A tick is early when the time is still near the end of the second already shown. Any other
    // second, earlier or later, has to be drawn.
    void earlyTick()
    {
        const QDateTime shown(QDate(2026, 12, 15), QTime(12, 0, 4));
        const qint64 s = shown.toSecsSinceEpoch();
        QVERIFY(ClockRules::isEarlyTick(shown.addMSecs(998), s));      // before the boundary: wait
        QVERIFY(!ClockRules::isEarlyTick(shown.addMSecs(1001), s));    // on time
        QVERIFY(!ClockRules::isEarlyTick(shown.addMSecs(1950), s));    // late: still shows the new second
        QVERIFY(!ClockRules::isEarlyTick(shown.addMSecs(-1000), s));   // clock stepped back: show it
        // 120 ms is in the shown second too, just as 998 is, so comparing whole seconds is not
        // enough: the part within the second tells a tick that came too soon from a clock that was
        // set back.
        QVERIFY(!ClockRules::isEarlyTick(shown.addMSecs(120), s));     // stepped back by a second
    }

    // A period is added when the last character sorts above it, and only the last character
    // matters.
    void exceptionText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter") << "Unable to write to /x/z.INI" << "Unable to write to /x/z.INI.";
        QTest::newRow("quote") << "'abc' is not a valid integer value" << "'abc' is not a valid integer value.";
        QTest::newRow("period") << "Done." << "Done.";
        // "!" is 0x21 and the period 0x2E, so the text stays as it is; "/" in the next row is
        // 0x2F, just above, and gets one.
        QTest::newRow("below period") << "Stop!" << "Stop!";
        QTest::newRow("slash sorts above") << "a/" << "a/.";
        // There is no last character to look at, so the empty text must be handled before that
        // comparison.
        QTest::newRow("empty") << "" << "";
    }
    void exceptionText()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        // The leading :: reaches the free function, which this slot's own name would otherwise
        // hide.
        QCOMPARE(::exceptionText(message), expected);
    }
};

// A QCoreApplication is enough, as no case makes a widget, so these tests run without a display.
QTEST_GUILESS_MAIN(ClockRulesTest)
#include "tst_clockrules.moc"
