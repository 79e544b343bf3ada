// The clock's settings: what a start-up makes of a file, what a save leaves in
// it, and how many saves each way of leaving makes.
#include "eventloop.h"
#include "exceptiondisplay.h"
#include "settingsfile.h"
#include "testfiles.h"
#include "windows1250.h"
#include "xzorbel.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// The private slots are the tests and Qt Test runs them in turn. Each one builds a clock on the
// file at ini, changes that file or the clock, then compares the caption, the position or the
// bytes on disk.
class LoadSaveTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The path is the same for each test, but init() deletes the file, so a test starts without
    // settings unless it writes some.
    QString ini;
    QString section;
    // Filled by the sink that initTestCase() installs and emptied by init(), so it holds the
    // messages of the current test or data row alone.
    QStringList shownErrors;
    // The single-digit hour shows whether a leading zero was added ("9:05" or "09:05"), and the 7
    // seconds show whether seconds are displayed.
    const QDateTime fakeNow {QDate(2026, 12, 15), QTime(9, 5, 7)};

    std::unique_ptr<TForm1> newClock(const SettingsLocation &location)
    {
        // The lambda captures this and reads fakeNow when called, so a clock must not outlive the
        // test object.
        return std::make_unique<TForm1>(location, [this] { return fakeNow; });
    }
    std::unique_ptr<TForm1> newClock() { return newClock(ini); }

    // A settings file with this user's section holding the given lines.
    void writeSection(const QStringList &lines)
    {
        // Section and keys go through the Windows-1250 encoder because a key such as Vteřiny has a
        // letter outside ASCII.
        QByteArray bytes = "[" + encodeWindows1250(section) + "]\r\n";
        for (const QString &line : lines)
            bytes += encodeWindows1250(line) + "\r\n";
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString stored(const QString &key)
    {
        // The fallback text tells an absent key from one stored with an empty value.
        return TIniFile(ini).ReadString(section, key, QStringLiteral("<missing>"));
    }

    QSize screen() const { return QGuiApplication::primaryScreen()->geometry().size(); }

private slots:
    void initTestCase()
    {
        section = UserSection();
        setExceptionSink([this](const QString &text) { shownErrors << text; });
        // Positions are stored as percentages of the screen, so here 1 is 8 pixels across and 6
        // down. A failure at this point makes Qt Test skip the tests instead of reporting wrong
        // positions.
        QCOMPARE(screen(), QSize(800, 600)); // the offscreen screen the examples assume
    }
    void init()
    {
        // Qt Test calls init() before each test function and again before each data row.
        ini = dir.filePath(QStringLiteral("zorbel.INI"));
        QFile::remove(ini);
        shownErrors.clear();
    }

    void everySettingComesBack()
    {
        auto first = newClock();
        QFont font = first->Label1->font();
        font.setFamily(QStringLiteral("Liberation Mono"));
        font.setPointSize(57);
        font.setBold(false);
        font.setItalic(true);
        font.setUnderline(true);
        first->Label1->setFont(font);
        // The three bytes differ, so a mix-up of the red and blue ends of the colour would show,
        // which the green used for the font could not reveal.
        first->Label1->setBackgroundColor(0x123456);
        first->Label1->setFontColor(0x00FF00);
        first->Label1->setTransparent(true);
        first->Label3 = QStringLiteral("2");
        first->ShowSeconds = false;
        first->LeadingZero = true;
        first->ShowDate = true;
        first->move(201, 143);
        first->SaveSettings();

        auto second = newClock();
        const QFont back = second->Label1->font();
        QCOMPARE(back.family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(back.pointSize(), 57);
        QVERIFY(!back.bold() && back.italic() && back.underline() && !back.strikeOut());
        QCOMPARE(second->Label1->backgroundColor(), 0x123456);
        QCOMPARE(second->Label1->fontColor(), 0x00FF00);
        QVERIFY(second->Label1->isTransparent());
        QCOMPARE(second->Label3, QStringLiteral("2"));
        QVERIFY(!second->ShowSeconds && second->LeadingZero && second->ShowDate);
        // Only the start is compared, since the form of the date after the comma depends on the
        // system.
        QVERIFY(second->Label1->text().startsWith(QStringLiteral("09:05 , ")));
        QCOMPARE(second->pos(), QPoint(201, 143));
    }

    // The expected text names the styles that are on, in the fixed order bold, italic, underline,
    // strikeout, followed by the size.
    void startUp_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no style keys: bold") << QStringList() << "bold 40";
        QTest::newRow("all four false: bold")
            << QStringList({"Bold=false", "Italic=false", "Underline=false", "StrikeOut=false"}) << "bold 40";
        QTest::newRow("italic alone") << QStringList({"Italic=true"}) << "italic 40";
        // If "True" counted as true, the result would be "bold italic 40".
        QTest::newRow("True is not true") << QStringList({"Bold=True", "Italic=true"}) << "italic 40";
        QTest::newRow("all four") << QStringList({"Bold=true", "Italic=true", "Underline=true", "StrikeOut=true"})
                                  << "bold italic underline strikeout 40";
        QTest::newRow("0x30 is 48 points") << QStringList({"velikost=0x30"}) << "bold 48";
        // The keys reach -7 (Shift + Page Down from 3); a hand edit goes further.
        QTest::newRow("size 0, a small face") << QStringList({"velikost=0"}) << "bold 0";
        QTest::newRow("size -7, a small face") << QStringList({"velikost=-7"}) << "bold -7";
        QTest::newRow("below what the keys reach: default") << QStringList({"velikost=-12"}) << "bold 40";
        QTest::newRow("largest size the keys reach") << QStringList({"velikost=609"}) << "bold 609";
        QTest::newRow("beyond any key: default") << QStringList({"velikost=3000"}) << "bold 40";
    }
    void startUp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        writeSection(lines);
        const auto clock = newClock();
        const QFont font = clock->Label1->font();
        QStringList got;
        if (font.bold()) got << "bold";
        if (font.italic()) got << "italic";
        if (font.underline()) got << "underline";
        if (font.strikeOut()) got << "strikeout";
        // The size comes from the label because a QFont cannot hold a point size of zero or less,
        // and the rows include 0 and -7.
        got << QString::number(clock->Label1->fontSize());
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
        // The save writes back the size the clock opened with.
        clock->SaveSettings();
        // The number is saved in plain decimal: the 0x30 row leaves 48, and a row whose size was
        // refused leaves the default 40.
        QCOMPARE(stored(u"velikost"_s), got.last());
    }

    void position_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QPoint>("expected");
        // A missing key counts as 50 percent: 400 of 800 and 300 of 600.
        QTest::newRow("default: top-left at the middle") << QStringList() << QPoint(400, 300);
        QTest::newRow("Left 25 of 800 is 200") << QStringList({"Left=25", "Top=10"}) << QPoint(200, 60);
        QTest::newRow("comma under a point locale: default") << QStringList({"Left=25,125"}) << QPoint(400, 300);
        // -3.5 percent of 800 is -28, which is accepted because part of the window still shows.
        QTest::newRow("partly off the left stays") << QStringList({"Left=-3.5", "Top=0"}) << QPoint(-28, 0);
        // 150 percent is 1200, past the right edge. Top=10 alone would give 60, yet both
        // coordinates return to the middle.
        QTest::newRow("wholly off the right: middle") << QStringList({"Left=150", "Top=10"}) << QPoint(400, 300);
        QTest::newRow("wholly above: middle") << QStringList({"Left=10", "Top=-90"}) << QPoint(400, 300);
    }
    void position()
    {
        QFETCH(QStringList, lines);
        QFETCH(QPoint, expected);
        writeSection(lines);
        QCOMPARE(newClock()->pos(), expected);
    }

    void firstCaptionFollowsTheStartCopyAndTicksTheLiveKey()
    {
        // Two different keys hold the seconds setting: the start reads vteriny and gives "9:05",
        // while a tick reads Vteřiny and gives "9:05:07".
        writeSection({"vteriny=0", "Vteřiny=1"});
        auto clock = newClock();
        QCOMPARE(clock->Label1->text(), QStringLiteral("9:05"));
        clock->Timer1Timer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("9:05:07"));
    }

    void eachTickRereadsTheDisplayKeys()
    {
        qputenv("LC_ALL", "C"); // the date as the C library writes it there
        auto clock = newClock();
        // A second object on the same path changes the file behind the running clock, so the new
        // caption can only come from reading the file again.
        TIniFile other(ini); // as the settings dialog writes them
        other.WriteBool(section, QStringLiteral("Nula"), true);
        other.WriteBool(section, QStringLiteral("Vteřiny"), false);
        clock->Timer1Timer();
        QCOMPARE(clock->Label1->text(), QStringLiteral("09:05"));
        other.WriteBool(section, QStringLiteral("datum"), true);
        clock->Timer1Timer();
#ifdef Q_OS_WIN
        // Windows writes it as the regional settings say; any short form has
        // the day, the month and the year.
        const QString text = clock->Label1->text();
        // The time "09:05" contains none of 15, 12 and 26, so each match must come from the date.
        QVERIFY2(text.startsWith(u"09:05 , "_s) && text.contains(u"15"_s) && text.contains(u"12"_s)
                     && text.contains(u"26"_s), qPrintable(text));
#else
        QCOMPARE(clock->Label1->text(), QStringLiteral("09:05 , 12/15/26"));
#endif
        // The window has to follow the label when the caption grows with the date.
        QCOMPARE(clock->size(), clock->Label1->size());
    }

    void saveWritesEveryKey()
    {
        auto clock = newClock();
        clock->move(201, 143);
        clock->SaveSettings();
        // Comparing whole bytes also fixes the key order and the line ends. Left is 201 / 800 =
        // 25.125 percent. Top is 143 / 600, whose digits after 23.83333 are those of a
        // single-precision value; a double would give 23.8333333333333.
        const QByteArray expected = "[" + encodeWindows1250(section) + "]\r\n"
                                    "velikost=40\r\nvteriny=1\r\nNula=0\r\npozadi=16777215\r\n"
                                    "barva pisma=0\r\npismo=Arial\r\ntransparent=0\r\nformat=1\r\n"
                                    "datum=0\r\nLeft=25.125\r\nTop=23.8333339691162\r\n"
                                    "Bold=true\r\nItalic=false\r\nUnderline=false\r\nStrikeOut=false\r\n";
        QCOMPARE(fileBytes(ini), expected);
        // The second save must replace the values in place; appended or reordered keys would
        // change the bytes.
        clock->SaveSettings(); // close-query and close save twice in a row
        QCOMPARE(fileBytes(ini), expected);
    }

    void savePositionUnderACommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Czech));
        auto clock = newClock();
        clock->move(201, 143);
        clock->SaveSettings();
        // The default locale is set back before the comparisons, because a failed QCOMPARE leaves
        // the function at once and later tests would then run with decimal commas.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(stored(QStringLiteral("Left")), QStringLiteral("25,125"));
        QCOMPARE(stored(QStringLiteral("Top")), QStringLiteral("23,8333339691162"));
    }

    // Pixels cannot hold every percentage: an unmoved clock writes back what it
    // read, a moved one what its pixels give.
    void unmovedClockKeepsItsStoredPosition()
    {
        writeSection({"Left=33.3", "Top=30.1"});
        auto clock = newClock();
        // 33.3 percent of 800 is 266.4 and 30.1 percent of 600 is 180.6. Both are cut down, not
        // rounded, or the second would be 181.
        QCOMPARE(clock->pos(), QPoint(266, 180));
        clock->SaveSettings();
        QCOMPARE(stored(QStringLiteral("Left")) + ' ' + stored(QStringLiteral("Top")), QStringLiteral("33.3 30.1"));
        // One pixel to the right gives 267 / 800 = 33.375. Top is recomputed too, from 180 / 600 =
        // 30, although only the horizontal position changed.
        clock->move(clock->pos() + QPoint(1, 0));
        clock->SaveSettings();
        QCOMPARE(stored(QStringLiteral("Left")) + ' ' + stored(QStringLiteral("Top")), QStringLiteral("33.375 30"));
    }

    void styleKeysAlwaysPresent()
    {
        auto clock = newClock();
        clock->move(500, 10);
        QFont font = clock->Label1->font();
        font.setBold(false);
        clock->Label1->setFont(font);
        clock->SaveSettings();
        // A style that is off must be written as false, not left out.
        for (const char *key : {"Bold", "Italic", "Underline", "StrikeOut"})
            QCOMPARE(stored(QLatin1String(key)), QStringLiteral("false"));
        QVERIFY(stored(QStringLiteral("Left")).toDouble() > 50); // right of the middle
        // Four false values read as bold, so a label saved with no style does not come back that
        // way.
        QVERIFY(newClock()->Label1->font().bold()); // no style reads as the designed bold
    }

    void konecSavesOnceAndEnds()
    {
        auto clock = newClock();
        // The spy is attached after construction and before the exit, so it counts only the saves
        // made from here on.
        QSignalSpy saves(clock.get(), &TForm1::Saved);
        QCOMPARE(runLoopAround([&] { clock->Konec1->trigger(); }), 0);
        QCOMPARE(saves.count(), 1);
        QVERIFY(QFile::exists(ini));
    }

    void closeSavesTwiceAndEnds()
    {
        auto clock = newClock();
        clock->show();
        QSignalSpy saves(clock.get(), &TForm1::Saved);
        QCOMPARE(runLoopAround([&] { clock->close(); }), 0);
        // The close query and the close each save, whereas Konec1 saves once.
        QCOMPARE(saves.count(), 2);
        QVERIFY(!clock->isVisible());
    }

    // An installed copy whose user's own file cannot be made: the settings beside
    // the executable still apply, and neither way out traps the user or repeats
    // the message.
    void refusedSaveStillEndsWithOneMessage_data()
    {
        QTest::addColumn<bool>("byKonec");
        QTest::newRow("Konec") << true;
        QTest::newRow("window closed") << false;
    }
    void refusedSaveStillEndsWithOneMessage()
    {
        QFETCH(bool, byKonec);
        writeSection({"Left=25", "Top=10", "Italic=true"});
        const QByteArray preset = fileBytes(ini);
        // The first path cannot be written and the second is the preset file. The position 200, 60
        // checked next shows that the preset was read.
        auto clock = newClock(SettingsLocation(unwritablePath(dir.path()), ini));
        QCOMPARE(clock->pos(), QPoint(200, 60));
        clock->show();
        // The move gives the save a new position, so a save that fell back to the preset file
        // would change its bytes.
        clock->move(300, 200);
        QSignalSpy saves(clock.get(), &TForm1::Saved);
        // close() returns a bool and trigger() returns nothing, so the cast to void gives both
        // branches of the conditional the same type.
        QCOMPARE(runLoopAround([&] { byKonec ? clock->Konec1->trigger() : void(clock->close()); }), 0);
        QCOMPARE(saves.count(), 0);
        // The list must hold exactly one entry on both routes, including the window close, which
        // saves twice when saving works.
        QCOMPARE(shownErrors, QStringList(refusalMessage(unwritablePath(dir.path())) + u'.'));
        QCOMPARE(fileBytes(ini), preset);
    }
};

// The macro supplies main() with the application object the widgets need. The moc include after it
// is required because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(LoadSaveTest)
#include "tst_loadsave.moc"
