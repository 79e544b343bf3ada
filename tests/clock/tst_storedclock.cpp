// A user's section read as the clock's one stored value and written back: the
// bytes a start-up followed by a save leaves, with no window.
#include "inifile.h"
#include "inisnapshot.h"
#include "storedclock.h"
#include "testfiles.h"
#include "windows1250.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString section = u"Žluťák"_s; // a user's name outside ASCII

// A file holding the section with these lines, as the store writes it.
QByteArray sectionBytes(const QStringList &lines)
{
    QByteArray bytes = "[" + encodeWindows1250(section) + "]\r\n";
    for (const QString &line : lines)
        bytes += encodeWindows1250(line) + "\r\n";
    return bytes;
}

// The keys every save writes, as they come from a section that has none.
const QStringList firstClocksKeys = {
    u"velikost=40"_s, u"vteriny=1"_s,       u"Nula=0"_s,   u"pozadi=16777215"_s, u"barva pisma=0"_s,
    u"pismo=Arial"_s, u"transparent=0"_s,   u"format=1"_s, u"datum=0"_s,         u"Left=50"_s,
    u"Top=50"_s,      u"Bold=true"_s,       u"Italic=false"_s, u"Underline=false"_s, u"StrikeOut=false"_s};

// firstClocksKeys with some of their values replaced.
QStringList keysWith(const QStringList &changed)
{
    QStringList lines = firstClocksKeys;
    for (const QString &line : changed) {
        const QString key = line.section(u'=', 0, 0) + u'=';
        for (QString &kept : lines)
            if (kept.startsWith(key))
                kept = line;
    }
    return lines;
}

} // namespace

class TestStoredClock : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The bytes of `before` after the clock read it and saved `clock` into it.
    QByteArray saved(const QByteArray &before, const StoredClock &clock)
    {
        const QString path = dir.filePath(u"zorbel.INI"_s);
        QFile::remove(path);
        if (!before.isEmpty() && !putFile(path, before))
            return "cannot write the fixture";
        TIniFile ini(path);
        IniWrites writes;
        clock.write(writes, ini.Snapshot(), section);
        ini.Write(writes);
        return fileBytes(path);
    }

private slots:
    void readAndSavedBack_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("no section: every key at its default, no option")
            << QStringList() << firstClocksKeys;
        QTest::newRow("a section as a save left it comes back byte for byte")
            << keysWith({u"velikost=-7"_s, u"vteriny=0"_s, u"Nula=1"_s, u"pozadi=65280"_s, u"pismo=Liberation Mono"_s,
                         u"transparent=1"_s, u"format=3"_s, u"datum=1"_s, u"Left=25.125"_s,
                         u"Top=23.8333339691162"_s, u"Bold=false"_s, u"Italic=true"_s, u"StrikeOut=true"_s})
            << keysWith({u"velikost=-7"_s, u"vteriny=0"_s, u"Nula=1"_s, u"pozadi=65280"_s, u"pismo=Liberation Mono"_s,
                         u"transparent=1"_s, u"format=3"_s, u"datum=1"_s, u"Left=25.125"_s,
                         u"Top=23.8333339691162"_s, u"Bold=false"_s, u"Italic=true"_s, u"StrikeOut=true"_s});
        // Hand edits: each value that means nothing to the clock is its default,
        // where the edit stood.
        QTest::newRow("hand-edited values: their defaults")
            << QStringList({u"velikost=3000"_s, u"pozadi=zelená"_s, u"Left=25,125"_s, u"Top="_s, u"Italic=TRUE"_s})
            << QStringList({u"velikost=40"_s, u"pozadi=16777215"_s, u"Left=50"_s, u"Top=50"_s, u"Italic=false"_s,
                            u"vteriny=1"_s, u"Nula=0"_s, u"barva pisma=0"_s, u"pismo=Arial"_s, u"transparent=0"_s,
                            u"format=1"_s, u"datum=0"_s, u"Bold=true"_s, u"Underline=false"_s, u"StrikeOut=false"_s});
        QTest::newRow("the size one beyond what the keys reach: default")
            << keysWith({u"velikost=610"_s}) << firstClocksKeys;
        QTest::newRow("the size as far as the keys reach: kept")
            << keysWith({u"velikost=609"_s}) << keysWith({u"velikost=609"_s});
        // An option the user set, on or off, is written again; one never set is
        // not written at all.
        QTest::newRow("options stored stay, others stay out")
            << firstClocksKeys + QStringList({u"propoustet mys=1"_s, u"skryt nad celou obrazovkou=0"_s})
            << firstClocksKeys + QStringList({u"propoustet mys=1"_s, u"skryt nad celou obrazovkou=0"_s});
        QTest::newRow("a garbled option reads off and is written off")
            << firstClocksKeys + QStringList({u"zamknout polohu=ano"_s})
            << firstClocksKeys + QStringList({u"zamknout polohu=0"_s});
        // Keys the clock does not know are another clock's; they stay.
        QTest::newRow("unknown keys stay where they are")
            << QStringList({u"Vteřiny=0"_s}) + firstClocksKeys + QStringList({u"budik=7:00"_s})
            << QStringList({u"Vteřiny=0"_s}) + firstClocksKeys + QStringList({u"budik=7:00"_s});
    }
    void readAndSavedBack()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        const QByteArray file = before.isEmpty() ? QByteArray() : sectionBytes(before);
        QCOMPARE(saved(file, StoredClock::read(IniSnapshot(file), section)), sectionBytes(after));
    }

    // The options come after every key the first clocks wrote, in one order,
    // once changed; one turned off again is written "0", not left "1".
    void changedOptionsAreWrittenLastInTheirOrder()
    {
        StoredClock clock = StoredClock::read(IniSnapshot({}), section);
        clock.behaviour = {.mouseThrough = true, .lockPosition = true, .hideOverFullScreen = true};
        clock.outline = true;
        QCOMPARE(saved({}, clock),
                 sectionBytes(firstClocksKeys
                              + QStringList({u"propoustet mys=1"_s, u"zamknout polohu=1"_s,
                                             u"skryt nad celou obrazovkou=1"_s, u"obrys cislic=1"_s})));

        const QByteArray locked = sectionBytes({u"zamknout polohu=1"_s, u"velikost=40"_s});
        clock = StoredClock::read(IniSnapshot(locked), section);
        QVERIFY(clock.behaviour.lockPosition);
        clock.behaviour.lockPosition = false;
        QCOMPARE(saved(locked, clock), sectionBytes(QStringList({u"zamknout polohu=0"_s}) + firstClocksKeys));
    }

    // The start-up's reading of the style: only the exact "true" counts, and no
    // "true" at all is the clock's designed face, bold.
    void style_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no style keys: bold") << QStringList() << "bold";
        QTest::newRow("all four false: bold")
            << QStringList({u"Bold=false"_s, u"Italic=false"_s, u"Underline=false"_s, u"StrikeOut=false"_s}) << "bold";
        QTest::newRow("italic alone") << QStringList({u"Italic=true"_s}) << "italic";
        QTest::newRow("True is not true") << QStringList({u"Bold=True"_s, u"Underline=true"_s}) << "underline";
        QTest::newRow("all four") << QStringList({u"Bold=true"_s, u"Italic=true"_s, u"Underline=true"_s,
                                                  u"StrikeOut=true"_s})
                                  << "bold italic underline strikeout";
    }
    void style()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        const FontStyle style = StoredClock::read(IniSnapshot(sectionBytes(lines)), section).style;
        QStringList got;
        if (style.bold) got << u"bold"_s;
        if (style.italic) got << u"italic"_s;
        if (style.underline) got << u"underline"_s;
        if (style.strikeOut) got << u"strikeout"_s;
        QCOMPARE(got.join(u' '), expected);
    }
};

QTEST_GUILESS_MAIN(TestStoredClock)
#include "tst_storedclock.moc"
