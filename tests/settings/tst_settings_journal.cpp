// A write in place puts a pending copy of the new contents at the end of the
// file before it overwrites the head. Cut anywhere, as a killed writer leaves
// it, the file must read as the old contents or the new ones, never a mix.

#include "inijournal.h"
#include "initext.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void everyCutReadsOldOrNew_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("next");
        QTest::newRow("grows") << QByteArray("[s]\r\nk=old\r\n") << QByteArray("[s]\r\nk=a longer new value\r\n");
        QTest::newRow("shrinks") << QByteArray("[s]\r\nk=a longer old value\r\n[t]\r\nx=1\r\n")
                                 << QByteArray("[s]\r\nk=new\r\n[t]\r\nx=1\r\n");
        // Cut inside the new key, the old header of [t] shows after the tear with
        // its keys, which the head then seems to hold in [s].
        const QByteArray two = "[s]\r\nk=1\r\n[t]\r\nj=2\r\n";
        QTest::newRow("new key above another section")
            << two << *IniText::applyWrite(two, u"s"_s, u"added"_s, u"value"_s);
        QTest::newRow("new section after the others")
            << two << *IniText::applyWrite(two, u"u"_s, u"k"_s, u"value"_s);
        QTest::newRow("old ends without a line break") << QByteArray("[s]\r\nk=old") << QByteArray("[s]\r\nk=new\r\n");
        QTest::newRow("empty to something") << QByteArray() << QByteArray("[s]\r\nk=new\r\n");
        QTest::newRow("new holds the journal's own words")
            << QByteArray("[s]\r\nk=old\r\n") << QByteArray("[s]\r\n;zorbel pending 3 x\r\nk=new\r\n");
    }

    void everyCutReadsOldOrNew()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, next);
        const auto value = [](const QByteArray &file) { return IniText::lookup(file, u"s"_s, u"k"_s); };
        const QByteArray appended = old + IniJournal::pendingTail(old.size(), next);
        // While the copy is appended: the old contents, and a writer starts from them.
        for (qsizetype cut = old.size(); cut < appended.size(); ++cut) {
            const QByteArray file = appended.left(cut);
            QCOMPARE(IniJournal::pendingContents(file), std::nullopt);
            QCOMPARE(value(file), value(old));
            QVERIFY2(IniJournal::settledContents(file).startsWith(old), qPrintable(u"cut at %1"_s.arg(cut)));
            QVERIFY2(!IniJournal::settledContents(file).contains("pending"), qPrintable(u"cut at %1"_s.arg(cut)));
        }
        // The copy whole: it stands for the file while the head is overwritten.
        for (qsizetype written = 0; written <= next.size(); ++written) {
            QByteArray file = appended;
            file.replace(0, written, next.left(written));
            QCOMPARE(IniJournal::pendingContents(file), std::optional(next));
            QCOMPARE(IniJournal::settledContents(file), next);
        }
        QVERIFY(IniJournal::largestWithPending(1000) >= 1000 + IniJournal::pendingTail(1000, QByteArray(1000, 'x')).size());
    }

    // Copies no interrupted write leaves, whole and with their footer, after a
    // head they do not fit: they stand for nothing, quickly and without setting
    // memory aside for what they declare, and a writer starts from the head
    // alone, so the next save leaves the copy out.
    void copiesThatCountForNothing_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        const QByteArray head = "[Jana]\r\nvelikost=60\r\n[Petr]\r\nbarva=255\r\n";
        const QByteArray other = "[Jana]\r\nvelikost=10\r\n[Petr]\r\nbarva=255\r\n";
        const QByteArray copy = IniJournal::pendingTail(head.size(), other);
        const QByteArray trueSize = ' ' + QByteArray::number(other.size()) + ' ';
        const auto declaring = [&](QByteArrayView size) {
            return QByteArray(copy).replace(trueSize, ' ' + size.toByteArray() + ' ');
        };
        QTest::newRow("100 GB declared") << head << declaring("100000000000");
        QTest::newRow("2 GB declared") << head << declaring("2000000000");
        QTest::newRow("more than a settings file may hold") << head << declaring("1048577");
        QTest::newRow("more than its lines hold") << head << declaring(QByteArray::number(other.size() + 1));
        QTest::newRow("less than its lines hold") << head << declaring(QByteArray::number(other.size() - 1));
        QTest::newRow("a sign before the size") << head << declaring('+' + QByteArray::number(other.size()));
        QTest::newRow("empty, after whole sections") << head << IniJournal::pendingTail(head.size(), {});
        QTest::newRow("without a section the head holds")
            << head << IniJournal::pendingTail(head.size(), "[Jana]\r\nvelikost=10\r\n");
        // The first line that differs may be one a write tore; the lines after it
        // may not go.
        QTest::newRow("without a key the head holds")
            << head << IniJournal::pendingTail(head.size(), "[Jana]\r\nvelikost=10\r\n[Petr]\r\n");
        // A write pads the file to the new length before the copy.
        QTest::newRow("longer than the head")
            << head << IniJournal::pendingTail(head.size() + 100, head + "[Zora]\r\nvelikost=1\r\n");
    }

    void copiesThatCountForNothing()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        const QByteArray file = head + tail;
        QVERIFY(file.endsWith(IniJournal::pendingFooter()));
        QCOMPARE(IniJournal::pendingContents(file), std::nullopt);
        QCOMPARE(IniJournal::settledContents(file), head);
    }

    // A copy that fits its head counts even where it differs: only values
    // changed, the head still the old contents, as a write killed before it
    // overwrote anything leaves it.
    void copyThatFitsCounts()
    {
        const QByteArray head = "[Jana]\r\nvelikost=60\r\n[Petr]\r\nvelikost=30\r\n";
        const QByteArray next = "[Jana]\r\nvelikost=10\r\n[Petr]\r\nvelikost=30\r\n";
        QCOMPARE(IniJournal::pendingContents(head + IniJournal::pendingTail(head.size(), next)), std::optional(next));
    }

    // A lone CR ends a line for readers: a key behind one, on a line that starts
    // as a copy's header does, is no part of a copy, and a writer keeps it.
    void keyAfterALoneCrOnACopysHeaderLineStays()
    {
        const QByteArray file = "[s]\r\nk=1\r\n;zorbel pending 3 x\rj=2\r\n;00";
        QCOMPARE(IniText::lookup(IniJournal::settledContents(file), u"s"_s, u"j"_s), std::optional(u"2"_s));
    }

    // A copy whose digest does not match (its bytes damaged) stands for nothing.
    void damagedCopyCountsForNothing()
    {
        const QByteArray old = "[s]\r\nk=old\r\n";
        QByteArray file = old + IniJournal::pendingTail(old.size(), "[s]\r\nk=new\r\n");
        file[file.indexOf("\r\n;5b") + 4] = '6';
        QCOMPARE(IniJournal::pendingContents(file), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_settings_journal.moc"
