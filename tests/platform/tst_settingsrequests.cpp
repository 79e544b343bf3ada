// "zorbel --settings" reaching the running clock: the asking side and the
// listening side, in one process, on each system's own channel. Each test
// names settings files of its own, so no clock that runs here answers.

#include "settingsrequests.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestSettingsRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> scratch;

    QString fileNamed(const QString &name) const { return scratch->filePath(name); }

private slots:
    void init()
    {
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
    }

    // Every request counts, not just the first: the listener takes the next
    // client after each one.
    void everyRequestReachesTheListener()
    {
        const QString file = fileNamed(u"zorbel.INI"_s);
        SettingsRequests clock(file);
        QSignalSpy requested(&clock, &SettingsRequests::settingsRequested);
        for (int asked = 1; asked <= 3; ++asked) {
            QVERIFY(SettingsRequests::AskRunningClock(file));
            QTRY_COMPARE(requested.count(), asked);
        }
    }

    // Two clocks on files of their own, listening side by side: each request
    // reaches the clock of its file and no other.
    void eachFileReachesItsOwnClock()
    {
        const QString first = fileNamed(u"first/zorbel.INI"_s);
        const QString second = fileNamed(u"second/zorbel.INI"_s);
        SettingsRequests firstClock(first);
        SettingsRequests secondClock(second);
        QSignalSpy firstRequested(&firstClock, &SettingsRequests::settingsRequested);
        QSignalSpy secondRequested(&secondClock, &SettingsRequests::settingsRequested);

        QVERIFY(SettingsRequests::AskRunningClock(first));
        QTRY_COMPARE(firstRequested.count(), 1);
        QVERIFY(SettingsRequests::AskRunningClock(second));
        QTRY_COMPARE(secondRequested.count(), 1);
        QCOMPARE(firstRequested.count(), 1);
    }

    // With no clock on the file nobody answers: never before one listened,
    // nor once it has gone.
    void noClockNoAnswer()
    {
        const QString file = fileNamed(u"zorbel.INI"_s);
        QVERIFY(!SettingsRequests::AskRunningClock(file));
        {
            SettingsRequests clock(file);
            QVERIFY(SettingsRequests::AskRunningClock(file));
        }
        QVERIFY(!SettingsRequests::AskRunningClock(file));
        QVERIFY(!SettingsRequests::AskRunningClock(fileNamed(u"other.INI"_s)));
    }

    // A second clock on the same file runs without a channel: it neither takes
    // the first one's requests nor sets one off by starting, and when it ends
    // the first still answers.
    void aSecondClockStealsNothing()
    {
        const QString file = fileNamed(u"zorbel.INI"_s);
        SettingsRequests first(file);
        QSignalSpy firstRequested(&first, &SettingsRequests::settingsRequested);
        auto second = std::make_unique<SettingsRequests>(file);
        QSignalSpy secondRequested(second.get(), &SettingsRequests::settingsRequested);

        for (int asked = 1; asked <= 2; ++asked) {
            QVERIFY(SettingsRequests::AskRunningClock(file));
            QTRY_COMPARE(firstRequested.count(), asked);
        }
        QCOMPARE(secondRequested.count(), 0);

        second.reset();
        QVERIFY(SettingsRequests::AskRunningClock(file));
        QTRY_COMPARE(firstRequested.count(), 3);
        // and nothing else came: one dialog for each request
        QVERIFY(!firstRequested.wait(300));
    }
};

QTEST_GUILESS_MAIN(TestSettingsRequests)
#include "tst_settingsrequests.moc"
