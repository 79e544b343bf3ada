// A store with a seed: a per-user file that starts as a copy of the file beside
// the executable, which it reads in its place until the first write.

#include "inifile.h"
#include "testfiles.h"
#include "writemessage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

const QByteArray preset = "; set up by the administrator\r\n[eva]\r\nvelikost=60\r\n"
                          "[s]\r\nk=preset\r\nLeft=25\r\n";

// A seed whose modification time is known, so a write to it would show.
const QDateTime presetTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc());

bool putPreset(const QString &path, const QByteArray &bytes)
{
    if (!putFile(path, bytes))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(presetTime, QFileDevice::FileModificationTime);
}

QDateTime modified(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
}

} // namespace

class TestSeed : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString seed;
    QString own;

private slots:
    void init()
    {
        QDir(scratch.path()).removeRecursively();
        QVERIFY(QDir().mkpath(scratch.filePath(u"bin"_s)));
        seed = scratch.filePath(u"bin/zorbel.INI"_s);
        // None of its folders exist yet.
        own = scratch.filePath(u"home/.config/zorbel/zorbel.INI"_s);
    }

    void readsTheSeedUntilTheFirstWriteCopiesIt()
    {
        QVERIFY(putPreset(seed, preset));
        TIniFile ini(own, seed);
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"preset"_s);
        QCOMPARE(ini.ReadInteger(u"eva"_s, u"velikost"_s, 40), 60);

        // Storing what the seed already holds needs no file of its own.
        ini.WriteString(u"s"_s, u"k"_s, u"preset"_s);
        QVERIFY(!QFileInfo::exists(scratch.filePath(u"home"_s)));

        // The administrator changes the preset before the user writes: the copy is
        // of the seed as it is at the write.
        const QByteArray changed = preset + "[t]\r\nx=1\r\n";
        QVERIFY(putPreset(seed, changed));
        QCOMPARE(ini.ReadString(u"t"_s, u"x"_s, u"0"_s), u"1"_s);

        ini.WriteString(u"s"_s, u"k"_s, u"mine"_s);
        QCOMPARE(fileBytes(own), QByteArray("; set up by the administrator\r\n[eva]\r\nvelikost=60\r\n"
                                            "[s]\r\nk=mine\r\nLeft=25\r\n[t]\r\nx=1\r\n"));
        QCOMPARE(fileBytes(seed), changed);
        QCOMPARE(modified(seed), presetTime);

        // From now on the file is read, not the seed.
        QVERIFY(putPreset(seed, "[s]\r\nk=later\r\nLeft=75\r\n"));
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"mine"_s);
        QCOMPARE(ini.ReadString(u"s"_s, u"Left"_s, u"default"_s), u"25"_s);
        ini.WriteString(u"s"_s, u"Left"_s, u"30"_s);
        QCOMPARE(fileBytes(own), QByteArray("; set up by the administrator\r\n[eva]\r\nvelikost=60\r\n"
                                            "[s]\r\nk=mine\r\nLeft=30\r\n[t]\r\nx=1\r\n"));
        QCOMPARE(fileBytes(seed), QByteArray("[s]\r\nk=later\r\nLeft=75\r\n"));
    }

    // Keys read together come from the file as it was at one moment, even while a
    // write creates the file from the seed and changes it.
    void snapshotKeepsWhatWasStoredWhenTaken()
    {
        QVERIFY(putPreset(seed, preset));
        TIniFile ini(own, seed);
        const IniSnapshot before = ini.Snapshot();
        ini.WriteString(u"s"_s, u"k"_s, u"mine"_s);
        ini.WriteInteger(u"eva"_s, u"velikost"_s, 72);
        QCOMPARE(before.ReadString(u"s"_s, u"k"_s, u"default"_s), u"preset"_s);
        QCOMPARE(before.ReadInteger(u"eva"_s, u"velikost"_s, 40), 60);
        QCOMPARE(before.ReadFloat(u"s"_s, u"Left"_s, 50), 25.0);
        const IniSnapshot after = ini.Snapshot();
        QCOMPARE(after.ReadString(u"s"_s, u"k"_s, u"default"_s), u"mine"_s);
        QCOMPARE(after.ReadInteger(u"eva"_s, u"velikost"_s, 40), 72);
    }

    // Whatever keeps the seed from being read, the file starts empty.
    void seedThatGivesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("over 1 MiB") << u"oversized"_s;
    }

    void seedThatGivesNothing()
    {
        QFETCH(QString, kind);
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(seed));
        else if (kind == u"oversized")
            QVERIFY(putFile(seed, "[s]\r\nk=preset\r\n;" + QByteArray(1024 * 1024, 'x')));

        TIniFile ini(own, seed);
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"default"_s);
        ini.WriteString(u"s"_s, u"k"_s, u"v"_s);
        QCOMPARE(fileBytes(own), QByteArray("[s]\r\nk=v\r\n"));
        QCOMPARE(QFileInfo(seed).exists(), kind != u"missing");
        QCOMPARE(QFileInfo(seed).isDir(), kind == u"folder");
    }

    // The user's own place cannot be made: the message names the file that could
    // not be written, and the seed still reads as before.
    void refusedFirstWriteNamesTheOwnFile()
    {
        QVERIFY(putPreset(seed, preset));
        QVERIFY(putFile(scratch.filePath(u"home"_s), "not a folder"));
        TIniFile ini(own, seed);
        const QString message = writeMessage([&] { ini.WriteString(u"s"_s, u"k"_s, u"mine"_s); });
        QCOMPARE(message, refusalMessage(own));
        QCOMPARE(ini.ReadString(u"s"_s, u"k"_s, u"default"_s), u"preset"_s);
        QCOMPARE(fileBytes(seed), preset);
        QCOMPARE(modified(seed), presetTime);
    }
};

QTEST_GUILESS_MAIN(TestSeed)
#include "tst_settings_seed.moc"
