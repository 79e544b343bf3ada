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
                                 << QByteArray("[s]\r\nk=new\r\n");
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
