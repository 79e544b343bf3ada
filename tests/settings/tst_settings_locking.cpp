// Several processes on one settings file: concurrent writers lose nothing, a
// writer killed mid-save never leaves a half-written file, and the write lock
// neither outlives a killed holder nor is taken from a live one.

#include "inifile.h"
#include "inifileio.h"
#ifdef Q_OS_WIN
#include "inifileio_windows.h"
#endif
#include "storehelper.h"
#include "testfiles.h"
#include "writemessage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Windows refuses to open a file for the moment another process replaces it;
// the store's own reads wait that out, and so does this one.
QByteArray bytesOnceOpen(const QString &path)
{
    QFile file(path);
    const QDeadlineTimer deadline(1000);
    while (!file.open(QIODevice::ReadOnly) && !deadline.hasExpired())
        QThread::msleep(1);
    return file.readAll();
}

} // namespace

class TestLocking : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString path() const { return scratch.filePath(u"zorbel.INI"_s); }

private slots:
    void init()
    {
        QFile::remove(path());
    }

    void concurrentWritersKeepEachOthersKeys()
    {
        // Each write syncs the file and the lock to disk, some 15 ms on a disk;
        // in memory the thousand writes take seconds, and the locking under test
        // behaves the same there.
        const QString memory = u"/dev/shm"_s;
        const QString base = QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
        QTemporaryDir fast(base + u"/zorbel-XXXXXX"_s);
        QVERIFY(fast.isValid());
        const QString path = fast.filePath(u"zorbel.INI"_s);

        constexpr int count = 500;
        QProcess first;
        QProcess second;
        const QString n = QString::number(count);
        first.start(storeHelperPath(), {u"write-keys"_s, path, u"Jana"_s, n});
        second.start(storeHelperPath(), {u"write-keys"_s, path, u"Petr"_s, n});
        for (QProcess *helper : {&first, &second}) {
            QVERIFY(helper->waitForFinished(40000));
            QCOMPARE(helper->exitStatus(), QProcess::NormalExit);
            QVERIFY2(helper->exitCode() == 0, helper->readAllStandardOutput().constData());
        }

        const TIniFile ini(path);
        for (const QString &section : {u"Jana"_s, u"Petr"_s}) {
            for (int i = 0; i < count; ++i) {
                QCOMPARE(ini.ReadString(section, u"key%1"_s.arg(i), u"lost"_s), u"value%1"_s.arg(i));
            }
        }
        // Two headers and every key once: nothing was written twice either.
        QCOMPARE(fileBytes(path).count("\r\n"), 2 + 2 * count);
    }

    // Windows refuses to replace a file that someone holds open for reading, as
    // every reader of the settings does for a moment, without the lock. The
    // write waits that moment out instead of failing.
    void writeWaitsOutAReaderHoldingTheFileOpen()
    {
        QVERIFY(putFile(path(), "[s]\r\nk=old\r\n"));
        QFile reader(path());
        QVERIFY(reader.open(QIODevice::ReadOnly));
        std::thread closer([&reader] {
            QThread::msleep(100);
            reader.close();
        });
        const QString message = writeMessage([&] { TIniFile(path()).WriteString(u"s"_s, u"k"_s, u"new"_s); });
        closer.join();
        QCOMPARE(message, QString());
        QCOMPARE(fileBytes(path()), QByteArray("[s]\r\nk=new\r\n"));
    }

    // The helper writes one big value over the other until it is killed at a
    // random moment. Whoever reads the file meanwhile, and whatever the kill
    // leaves, sees one of the two whole versions, never a mix or a torso.
    void killedWriterLeavesOldOrNewFile()
    {
        constexpr qsizetype size = 300 * 1024;
        const QByteArray versionA = "[s]\r\nk=" + QByteArray(size, 'a') + "\r\n";
        const QByteArray versionB = "[s]\r\nk=" + QByteArray(size, 'b') + "\r\n";
        const auto isWhole = [&](const QByteArray &bytes) { return bytes == versionA || bytes == versionB; };
        for (int round = 0; round < 6; ++round) {
            QVERIFY(putFile(path(), versionA));
            QProcess helper;
            QVERIFY(startStoreHelper(helper, {u"alternate"_s, path(), u"s"_s, u"k"_s, QString::number(size)},
                                     "writing"));
            QElapsedTimer running;
            running.start();
            const int lifetime = 20 + QRandomGenerator::global()->bounded(150);
            while (running.elapsed() < lifetime) {
                const QByteArray seen = bytesOnceOpen(path());
                QVERIFY2(isWhole(seen), qPrintable(u"round %1: read %2 bytes"_s.arg(round).arg(seen.size())));
            }
            helper.kill();
            QVERIFY(helper.waitForFinished(5000));

            const QByteArray left = bytesOnceOpen(path());
            QVERIFY2(isWhole(left), qPrintable(u"round %1: left %2 bytes"_s.arg(round).arg(left.size())));
            // The killed writer may have held the lock: the next write still gets it.
            QElapsedTimer timer;
            timer.start();
            TIniFile(path()).WriteString(u"s"_s, u"after"_s, u"1"_s);
            QVERIFY2(timer.elapsed() < 2000, qPrintable(u"waited %1 ms"_s.arg(timer.elapsed())));
            QCOMPARE(TIniFile(path()).ReadString(u"s"_s, u"after"_s, u"0"_s), u"1"_s);
        }
    }

    void lockOfAKilledProcessIsTakenOver()
    {
        QVERIFY(putFile(path(), "[s]\r\nk=old\r\n"));
        QProcess holder;
        QVERIFY(startStoreHelper(holder, {u"hold-lock"_s, path()}, "locked"));
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
#ifdef Q_OS_WIN
        const QString lockPath = iniLockPath(resolvedIniPath(path()));
        QVERIFY(QFileInfo::exists(lockPath)); // left behind, as after a crash
#endif

        QElapsedTimer timer;
        timer.start();
        TIniFile(path()).WriteString(u"s"_s, u"k"_s, u"new"_s);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(u"waited %1 ms"_s.arg(timer.elapsed())));
        QCOMPARE(fileBytes(path()), QByteArray("[s]\r\nk=new\r\n"));
#ifdef Q_OS_WIN
        QVERIFY(!QFileInfo::exists(lockPath));
#endif
    }

    // Killed between creating the lock file and writing its ID into it, a writer
    // leaves an empty lock file that names no process to check.
    void emptyLockOfAKilledWriterIsTakenOver()
    {
#ifndef Q_OS_WIN
        QSKIP("on Unix writers lock the settings file itself: there is no lock file to abandon");
#else
        QVERIFY(putFile(path(), "[s]\r\nk=old\r\n"));
        const QString lockPath = iniLockPath(resolvedIniPath(path()));
        QVERIFY(putFile(lockPath, {}));

        QElapsedTimer timer;
        timer.start();
        TIniFile(path()).WriteString(u"s"_s, u"k"_s, u"new"_s);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(u"waited %1 ms"_s.arg(timer.elapsed())));
        QCOMPARE(fileBytes(path()), QByteArray("[s]\r\nk=new\r\n"));
        QVERIFY(!QFileInfo::exists(lockPath));
#endif
    }

    void lockOfALiveProcessRefusesTheWrite()
    {
        const QByteArray before = "[s]\r\nk=old\r\n";
        QVERIFY(putFile(path(), before));
        QProcess holder;
        QVERIFY(startStoreHelper(holder, {u"hold-lock"_s, path()}, "locked"));

        QElapsedTimer timer;
        timer.start();
        const QString message = writeMessage([&] { TIniFile(path()).WriteString(u"s"_s, u"k"_s, u"new"_s); });
        const qint64 waited = timer.elapsed();
        // A value already stored is settled without the lock.
        TIniFile(path()).WriteString(u"s"_s, u"k"_s, u"old"_s);
        holder.kill();
        holder.waitForFinished(5000);

        QCOMPARE(message, refusalMessage(path()));
        QVERIFY2(waited >= 2500 && waited < 6000, qPrintable(u"waited %1 ms"_s.arg(waited)));
        QCOMPARE(fileBytes(path()), before);
    }
};

QTEST_GUILESS_MAIN(TestLocking)
#include "tst_settings_locking.moc"
