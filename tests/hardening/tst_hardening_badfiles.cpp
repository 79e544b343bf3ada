// Whatever lies at the settings file's path, the clock keeps running: reads give
// what can be read and the defaults for the rest, never change the file, and
// neither crash nor hang; a write afterwards either lands (keeping what was
// there) or is refused with the usual message and changes nothing.
//
// One table: each row is a bad file (a small fixture from fixtures/, or one made
// here when it is big or needs the file system), the reads it must give, and one
// write with its outcome.

#include "inifile.h"
#include "storehelper.h"
#include "testfiles.h"
#include "treesnapshot.h"
#include "writemessage.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

enum class Setup {
    Fixture,   // a file from fixtures/
    Generated, // bytes made here
    Directory,
    NamedPipe,
    Symlink,   // a link to a fixture-like file in another folder
    LinkLoop,  // two links that lead to each other
    Unreadable // read and written as the unprivileged user
};

struct Read
{
    QString section;
    QString key;
    QVariant def; // QString, int or bool: which Read* is used
    QVariant expected;
};

struct Write
{
    QString section;
    QString key;
    QString value;
    bool refused = false;
};

// Every operation must end well within this; it only tells a hang from a wait.
constexpr qint64 hangLimitMs = 2000;

const QByteArray jana = "[Jana]\r\nvelikost=60\r\n";

QByteArray manySections(int count, const char *each)
{
    QByteArray bytes;
    bytes.reserve(count * 16);
    for (int i = 0; i < count; ++i)
        bytes += QByteArray(each).replace("%", QByteArray::number(i).rightJustified(5, '0'));
    return bytes;
}

#ifdef Q_OS_UNIX
// Dates everything back, so a rewrite, even with the same bytes, shows in the
// modification time.
bool ageAll(const QString &root)
{
    const timespec past[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : paths) {
        if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), past, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    }
    return true;
}
#else
bool ageAll(const QString &root)
{
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(past, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}
#endif

QString readInProcess(const QString &path, const Read &r)
{
    const TIniFile ini(path);
    switch (r.def.typeId()) {
    case QMetaType::Int:
        return QString::number(ini.ReadInteger(r.section, r.key, r.def.toInt()));
    case QMetaType::Bool:
        return ini.ReadBool(r.section, r.key, r.def.toBool()) ? u"true"_s : u"false"_s;
    default:
        return ini.ReadString(r.section, r.key, r.def.toString());
    }
}

QString typeName(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return u"int"_s;
    case QMetaType::Bool:
        return u"bool"_s;
    default:
        return u"string"_s;
    }
}

QString expectedText(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool ? (v.toBool() ? u"true"_s : u"false"_s) : v.toString();
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Read)
Q_DECLARE_METATYPE(Write)

class TestBadFiles : public QObject
{
    Q_OBJECT

private slots:
    void badFile_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("bytes"); // Generated, Symlink, Unreadable
        QTest::addColumn<QList<Read>>("reads");
        QTest::addColumn<Write>("write");
        // After a write that lands, the file still begins with these bytes.
        QTest::addColumn<QByteArray>("keptPrefix");

        const QByteArray none;
        QTest::newRow("empty file")
            << Setup::Fixture << u"empty.ini"_s << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 40}, {u"Jana"_s, u"pismo"_s, u"Arial"_s, u"Arial"_s}}
            << Write{u"Jana"_s, u"velikost"_s, u"60"_s} << none;

        const QByteArray garbage = fileBytes(QStringLiteral(HARDENING_FIXTURES "/binary-garbage-around-a-section.ini"));
        QTest::newRow("binary garbage around a whole section")
            << Setup::Fixture << u"binary-garbage-around-a-section.ini"_s << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 60}, {u"Petr"_s, u"velikost"_s, 40, 40},
                           {u"Petr"_s, u"Nula"_s, true, true}}
            << Write{u"Petr"_s, u"datum"_s, u"1"_s} << garbage;

        // A NUL counts as a space: it ends neither a line nor a name.
        QTest::newRow("NUL bytes inside lines")
            << Setup::Fixture << u"nul-bytes-inside-lines.ini"_s << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 48}, {u"Jana"_s, u"pismo"_s, u"x"_s, u"Ari al"_s},
                           {u"Jana"_s, u"Nula"_s, false, true}, {u"Jana"_s, u"datum"_s, false, false},
                           {u"Petr"_s, u"velikost"_s, 40, 30}}
            << Write{u"Jana"_s, u"velikost"_s, u"50"_s} << QByteArray("[Jana]\r\n");

        // 8-bit text only: a UTF-16 file holds no readable key; a write adds its
        // section in Windows-1250 and leaves the rest alone.
        const QByteArray utf16 = fileBytes(QStringLiteral(HARDENING_FIXTURES "/utf16-with-bom.ini"));
        QTest::newRow("UTF-16 with BOM")
            << Setup::Fixture << u"utf16-with-bom.ini"_s << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 40}, {u"Jana"_s, u"Nula"_s, false, false}}
            << Write{u"Jana"_s, u"velikost"_s, u"60"_s} << utf16;

        QTest::newRow("2 MB single line (over the 1 MiB limit)")
            << Setup::Generated << QString() << "[Jana]\r\npismo=" + QByteArray(2'000'000, 'x')
            << QList<Read>{{u"Jana"_s, u"pismo"_s, u"Arial"_s, u"Arial"_s}}
            << Write{u"Jana"_s, u"pismo"_s, u"Arial"_s, true} << none;

        const QByteArray longLine = "[Jana]\r\npismo=" + QByteArray(1'000'000, 'x') + "\r\nvelikost=60\r\n";
        QTest::newRow("1 MB single line (under the limit)")
            << Setup::Generated << QString() << longLine
            << QList<Read>{{u"Jana"_s, u"pismo"_s, u"Arial"_s, QString(2047, u'x')},
                           {u"Jana"_s, u"velikost"_s, 40, 60}}
            << Write{u"Jana"_s, u"Nula"_s, u"1"_s} << longLine.first(1'000'000);

        // 100 000 headers of ten bytes: a file just under 1 MiB, read in full.
        const QByteArray sections = manySections(100'000, "[u%]\r\n") + jana;
        QTest::newRow("100 000 sections (under the limit)")
            << Setup::Generated << QString() << sections
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 60}, {u"u54321"_s, u"k"_s, u"none"_s, u"none"_s}}
            << Write{u"u99999"_s, u"k"_s, u"1"_s} << sections.first(1'000'000);

        QTest::newRow("100 000 sections (over the limit)")
            << Setup::Generated << QString() << manySections(100'000, "[u%]\r\nk=1\r\n")
            << QList<Read>{{u"u00001"_s, u"k"_s, 0, 0}}
            << Write{u"u00001"_s, u"k"_s, u"2"_s, true} << none;

        // A lost "]" still opens a section, so its keys do not land in the one above.
        QTest::newRow("section header without ]")
            << Setup::Fixture << u"header-without-bracket.ini"_s << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 60}, {u"Petr"_s, u"velikost"_s, 40, 30}}
            << Write{u"Petr"_s, u"Nula"_s, u"1"_s} << none;

        // "velikost=" is present and empty: empty text, but no number; a bare
        // "Nula" has no value at all.
        QTest::newRow("keys without values")
            << Setup::Fixture << u"keys-without-values.ini"_s << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, u"40"_s, u""_s}, {u"Jana"_s, u"velikost"_s, 40, 40},
                           {u"Jana"_s, u"Nula"_s, true, true}, {u"Jana"_s, u"datum"_s, u"0"_s, u""_s},
                           {u"Jana"_s, u"pismo"_s, u"x"_s, u"Arial"_s}}
            << Write{u"Jana"_s, u"Nula"_s, u"0"_s} << none;

        QTest::newRow("UTF-8 BOM")
            << Setup::Fixture << u"utf8-bom.ini"_s << none
            << QList<Read>{{u"Růžena"_s, u"pismo"_s, u"x"_s, u"Žluťoučký kůň"_s},
                           {u"Růžena"_s, u"Vteřiny"_s, true, false}}
            << Write{u"Růžena"_s, u"Nula"_s, u"1"_s} << QByteArray("\xEF\xBB\xBF");

        // A pending copy at the end that no interrupted write can have left: the
        // head is what the file holds, for reads and for the write after them.
        const QByteArray twoSections = "[Jana]\r\nvelikost=60\r\n[Petr]\r\nvelikost=30\r\n";
        const QList<Read> headReads{{u"Jana"_s, u"velikost"_s, 40, 60}, {u"Petr"_s, u"velikost"_s, 40, 30}};
        for (const char *fixture : {"pending-copy-declaring-100-gigabytes.ini", "pending-copy-declaring-2-gigabytes.ini",
                                    "pending-copy-declaring-more-than-its-lines.ini",
                                    "empty-pending-copy-after-intact-sections.ini"}) {
            QTest::newRow(fixture) << Setup::Fixture << QString::fromLatin1(fixture) << none << headReads
                                   << Write{u"Petr"_s, u"datum"_s, u"1"_s} << twoSections;
        }

        QTest::newRow("a directory")
            << Setup::Directory << QString() << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 40}}
            << Write{u"Jana"_s, u"velikost"_s, u"60"_s, true} << none;

        // Opening a pipe to read waits for a writer that never comes.
        QTest::newRow("a named pipe")
            << Setup::NamedPipe << QString() << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 40}}
            << Write{u"Jana"_s, u"velikost"_s, u"60"_s, true} << none;

        QTest::newRow("a symlink")
            << Setup::Symlink << QString() << jana
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 60}}
            << Write{u"Jana"_s, u"Nula"_s, u"1"_s} << jana;

        QTest::newRow("a loop of links")
            << Setup::LinkLoop << QString() << none
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 40}}
            << Write{u"Jana"_s, u"velikost"_s, u"60"_s, true} << none;

        QTest::newRow("no read permission")
            << Setup::Unreadable << QString() << jana
            << QList<Read>{{u"Jana"_s, u"velikost"_s, 40, 40}, {u"Jana"_s, u"Nula"_s, true, true}}
            << Write{u"Jana"_s, u"velikost"_s, u"70"_s, true} << none;
    }

    void badFile()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, fixture);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<Read>, reads);
        QFETCH(Write, write);
        QFETCH(QByteArray, keptPrefix);

#ifdef Q_OS_WIN
        if (setup == Setup::NamedPipe)
            QSKIP("Windows has no named pipes in its file system");
        if (setup == Setup::Symlink || setup == Setup::LinkLoop)
            QSKIP("symbolic links need a privilege on Windows, and QFile::link makes a shortcut");
        if (setup == Setup::Unreadable)
            QSKIP("Windows has no read permission bits and no unprivileged user to switch to");
#endif
        QTemporaryDir scratch;
#ifdef Q_OS_UNIX
        // Reachable for the unprivileged helper; the file's own mode decides.
        QVERIFY(QFile::setPermissions(scratch.path(), QFile::Permissions(0x7555)));
#endif
        const QString folder = scratch.filePath(u"app"_s);
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + u"/zorbel.INI"_s;
        QString target = path; // the file a write changes

        switch (setup) {
        case Setup::Fixture:
            QVERIFY(putFile(path, fileBytes(QStringLiteral(HARDENING_FIXTURES "/") + fixture)));
            break;
        case Setup::Generated:
            QVERIFY(putFile(path, bytes));
            break;
        case Setup::Directory:
            QVERIFY(QDir().mkdir(path));
            break;
        case Setup::NamedPipe:
#ifdef Q_OS_UNIX
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
#endif
            break;
        case Setup::Symlink:
            QVERIFY(QDir().mkdir(scratch.filePath(u"real"_s)));
            target = scratch.filePath(u"real/settings.ini"_s);
            QVERIFY(putFile(target, bytes));
            QVERIFY(QFile::link(u"../real/settings.ini"_s, path));
            break;
        case Setup::LinkLoop:
            QVERIFY(QFile::link(u"loop"_s, path));
            QVERIFY(QFile::link(u"zorbel.INI"_s, folder + u"/loop"_s));
            break;
        case Setup::Unreadable:
            QVERIFY(putFile(path, bytes));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
            break;
        }
        QVERIFY(ageAll(scratch.path()));
        const QStringList before = treeSnapshot(scratch.path());
        const bool asNobody = setup == Setup::Unreadable;

        // The reads: the right values, in good time, and nothing touched.
        for (const Read &r : reads) {
            QElapsedTimer timer;
            timer.start();
            QString value;
            if (asNobody) {
                const HelperResult result = runHelperProgram(
                    QStringLiteral(HARDENING_READER), {path, typeName(r.def), r.section, r.key, expectedText(r.def)});
                if (result.exitCode == 3)
                    QSKIP("cannot run as an unprivileged user here");
                QCOMPARE(result.exitCode, 0);
                value = result.output;
            } else {
                value = readInProcess(path, r);
            }
            QVERIFY2(timer.elapsed() < hangLimitMs, qPrintable(u"read took %1 ms"_s.arg(timer.elapsed())));
            QCOMPARE(value, expectedText(r.expected));
        }
        QCOMPARE(treeSnapshot(scratch.path()), before);

        // The write.
        QElapsedTimer timer;
        timer.start();
        QString message;
        if (asNobody) {
            const HelperResult result = runStoreHelper(
                {u"write"_s, path, write.section, write.key, write.value, u"--as-nobody"_s});
            if (result.exitCode == 3)
                QSKIP("cannot run as an unprivileged user here");
            if (result.output != u"written")
                message = result.output;
        } else {
            message = writeMessage([&] { TIniFile(path).WriteString(write.section, write.key, write.value); });
        }
        QVERIFY2(timer.elapsed() < hangLimitMs, qPrintable(u"write took %1 ms"_s.arg(timer.elapsed())));

        if (write.refused) {
            QCOMPARE(message, refusalMessage(path));
            QCOMPARE(treeSnapshot(scratch.path()), before);
            return;
        }
        QCOMPARE(message, QString());
        QCOMPARE(TIniFile(path).ReadString(write.section, write.key, u"lost"_s), write.value);
        for (const Read &r : reads) {
            if (r.section == write.section && r.key == write.key)
                continue;
            QCOMPARE(readInProcess(path, r), expectedText(r.expected));
        }
        QVERIFY(fileBytes(target).startsWith(keptPrefix));
        if (setup == Setup::Symlink) {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(QFile::symLinkTarget(path), QFileInfo(target).absoluteFilePath());
        }
    }

    // A size the header declares is not memory to set aside: a reader with little
    // to spare still reads the head (the file is a few hundred bytes).
    void declaredSizeCostsNoMemory_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("100 GB") << u"pending-copy-declaring-100-gigabytes.ini"_s;
        QTest::newRow("2 GB") << u"pending-copy-declaring-2-gigabytes.ini"_s;
    }

    void declaredSizeCostsNoMemory()
    {
        QFETCH(QString, fixture);
        QTemporaryDir scratch;
        const QString path = scratch.filePath(u"zorbel.INI"_s);
        QVERIFY(putFile(path, fileBytes(QStringLiteral(HARDENING_FIXTURES "/") + fixture)));
        const HelperResult result =
            runStoreHelper({u"read"_s, path, u"Jana"_s, u"velikost"_s, u"--memory-to-spare"_s, u"67108864"_s});
        if (result.exitCode == 3)
            QSKIP("no address-space limit here (Windows, or AddressSanitizer's own mappings)");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, u"60"_s);
    }
};

QTEST_GUILESS_MAIN(TestBadFiles)
#include "tst_hardening_badfiles.moc"
