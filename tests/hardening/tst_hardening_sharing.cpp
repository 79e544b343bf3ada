// Many users, one settings file: what one user who shares the folder can do to
// another's clock. Each row is an attack by user A (or a mistake by root) on
// user B's next read and write; B's files stay as they were, the shared file
// stays usable, and B's clock answers within seconds whatever lies in its way.
//
// The users are numbers only (A, B and C, A and B in one group), played by the
// store helper after it drops root: no account needs to exist.

#include "inifile.h"
#include "storehelper.h"
#include "testfiles.h"
#include "treesnapshot.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t userA = 61001, userB = 61002, userC = 61003;
constexpr gid_t shared = 61000;
const QString asA = u"61001:61001:61000"_s;
const QString asB = u"61002:61002:61000"_s;
const QString asC = u"61003:61003"_s;

// Any operation of B's must end well within this.
constexpr qint64 answerLimitMs = 5000;

const QByteArray privateBytes = "[s]\r\nk=secret from B's own file\r\n";
const QByteArray sharedBytes = "[s]\r\nk=shared\r\n[A]\r\nLeft=10\r\n";

bool own(const QString &path, uid_t user, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), user, group) == 0 && (S_ISLNK(mode) || ::chmod(name.constData(), mode) == 0);
}

bool makeFolder(const QString &path, uid_t user, gid_t group, mode_t mode)
{
    return QDir().mkpath(path) && own(path, user, group, mode);
}

bool makeFile(const QString &path, const QByteArray &bytes, uid_t user, gid_t group, mode_t mode)
{
    return putFile(path, bytes) && own(path, user, group, mode);
}

bool makeLink(const QString &target, const QString &link, uid_t user)
{
    return QFile::link(target, link) && own(link, user, user, S_IFLNK);
}

struct Answer
{
    HelperResult result;
    qint64 ms = 0;
};

Answer runAs(const QString &user, QStringList args)
{
    if (!user.isEmpty())
        args << u"--as"_s << user;
    QElapsedTimer timer;
    timer.start();
    Answer answer{runStoreHelper(args, 3 * answerLimitMs), 0};
    answer.ms = timer.elapsed();
    return answer;
}

enum class Attack {
    LinkToVictimsFileInStickyFolder,
    LinkToVictimsFileInGroupFolder,
    DanglingLinkToVictimsHome,
    FifoAtTheFile,
    FifoAtTheOldLockNames,
    DirectoryAtTheFile,
    SeedLinkedToVictimsKey,
    RootWithVictimsHome,
    ChainOnToVictimsFile,
    ChainOnToRootOnlyFile,
    TrustedLinkIntoFolderLink,
    ChainOfTrustedLinks,
};

} // namespace

Q_DECLARE_METATYPE(Attack)

class TestSharing : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString sticky, group, homeB, opt, etc;

private slots:
    void init()
    {
#ifndef Q_OS_UNIX
        QSKIP("Unix users, modes, links and FIFOs");
#else
        if (::geteuid() != 0)
            QSKIP("playing several users needs root");
        QDir(scratch.path()).removeRecursively();
        QVERIFY(QDir().mkpath(scratch.path()) && own(scratch.path(), 0, 0, 0755));
        sticky = scratch.filePath(u"tmp"_s);
        group = scratch.filePath(u"lab"_s);
        homeB = scratch.filePath(u"homeB"_s);
        opt = scratch.filePath(u"opt"_s); // root's, as a copy installed for everyone
        etc = scratch.filePath(u"etc"_s);
        QVERIFY(makeFolder(opt, 0, 0, 0755));
        QVERIFY(makeFolder(etc, 0, 0, 0755));
        QVERIFY(makeFile(etc + u"/shadow"_s, privateBytes, 0, 0, 0600));
        QVERIFY(makeFolder(sticky, 0, 0, 01777));
        QVERIFY(makeFolder(group, 0, shared, 02775));
        QVERIFY(makeFolder(homeB, userB, userB, 0755));
        QVERIFY(makeFile(homeB + u"/.bashrc"_s, privateBytes, userB, userB, 0644));
        QVERIFY(makeFile(homeB + u"/key"_s, privateBytes, userB, userB, 0400));
#endif
    }

    void attacks_data()
    {
        QTest::addColumn<Attack>("attack");
        QTest::addColumn<bool>("written"); // whether B's write lands (where it belongs)
        // A stranger's link on the way: B's clock must not count on the file at
        // all, and keeps its settings in a file of its own.
        QTest::addColumn<bool>("throughStrangersLink");
        QTest::newRow("A's link to B's file in a sticky folder")
            << Attack::LinkToVictimsFileInStickyFolder << false << true;
        QTest::newRow("A's link to B's file in a group folder")
            << Attack::LinkToVictimsFileInGroupFolder << false << true;
        QTest::newRow("A's dangling link into B's home") << Attack::DanglingLinkToVictimsHome << false << true;
        QTest::newRow("A's FIFO at the settings file") << Attack::FifoAtTheFile << false << false;
        QTest::newRow("A's FIFOs where locks used to be") << Attack::FifoAtTheOldLockNames << true << false;
        QTest::newRow("A's folder at the settings file") << Attack::DirectoryAtTheFile << false << false;
        QTest::newRow("shared seed: A's link to B's private key") << Attack::SeedLinkedToVictimsKey << true << false;
        QTest::newRow("root with B's folders as its own") << Attack::RootWithVictimsHome << false << false;
        // Each link is judged where it lies, however it was reached.
        QTest::newRow("root's link on to A's link to B's file") << Attack::ChainOnToVictimsFile << false << true;
        QTest::newRow("root's link on to A's link to root's file, as root")
            << Attack::ChainOnToRootOnlyFile << false << true;
        QTest::newRow("root's link into A's folder link to B's home")
            << Attack::TrustedLinkIntoFolderLink << false << true;
        QTest::newRow("root's link on to B's folder link, as B") << Attack::ChainOfTrustedLinks << true << false;
    }

    void attacks()
    {
        QFETCH(Attack, attack);
        QFETCH(bool, written);
        QFETCH(bool, throughStrangersLink);
        QString path = sticky + u"/zorbel.INI"_s;
        QString seed;
        QString victim = asB;
        switch (attack) {
        case Attack::LinkToVictimsFileInStickyFolder:
            QVERIFY(makeLink(homeB + u"/.bashrc"_s, path, userA));
            break;
        case Attack::LinkToVictimsFileInGroupFolder:
            path = group + u"/zorbel.INI"_s;
            QVERIFY(makeLink(homeB + u"/.bashrc"_s, path, userA));
            break;
        case Attack::DanglingLinkToVictimsHome:
            QVERIFY(makeLink(homeB + u"/.config/autostart/x.desktop"_s, path, userA));
            break;
        case Attack::FifoAtTheFile:
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0 && own(path, userA, userA, 0666));
            break;
        case Attack::FifoAtTheOldLockNames: {
            path = group + u"/zorbel.INI"_s;
            QVERIFY(makeFile(path, sharedBytes, userA, shared, 0664));
            const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
            for (const QString &lock : {path + u".lock"_s, u"/tmp/zorbel-settings-"_s + QString::fromLatin1(hash) + u".lock"_s}) {
                QFile::remove(lock);
                QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0666) == 0);
            }
            break;
        }
        case Attack::DirectoryAtTheFile:
            QVERIFY(makeFolder(path, userA, userA, 0777));
            break;
        case Attack::SeedLinkedToVictimsKey:
            // B's own file starts as a copy of the shared one: not of what A
            // pointed the shared name at.
            seed = sticky + u"/zorbel.INI"_s;
            QVERIFY(makeLink(homeB + u"/key"_s, seed, userA));
            path = homeB + u"/.config/zorbel/zorbel.INI"_s;
            break;
        case Attack::RootWithVictimsHome:
            // sudo -E: root's clock finds B's config folder as its own place.
            seed = sticky + u"/zorbel.INI"_s;
            QVERIFY(makeFile(seed, sharedBytes, 0, 0, 0644));
            QVERIFY(makeFolder(homeB + u"/.config/zorbel"_s, userB, userB, 0700));
            path = homeB + u"/.config/zorbel/zorbel.INI"_s;
            victim.clear();
            break;
        case Attack::ChainOnToVictimsFile:
        case Attack::ChainOnToRootOnlyFile:
            // The copy keeps its settings in the group's folder, where A may
            // put a link of A's own.
            path = opt + u"/zorbel.INI"_s;
            QVERIFY(makeLink(u"../lab/zorbel.INI"_s, path, 0));
            if (attack == Attack::ChainOnToRootOnlyFile) {
                QVERIFY(makeLink(etc + u"/shadow"_s, group + u"/zorbel.INI"_s, userA));
                victim.clear();
            } else {
                QVERIFY(makeLink(homeB + u"/.bashrc"_s, group + u"/zorbel.INI"_s, userA));
            }
            break;
        case Attack::TrustedLinkIntoFolderLink:
            path = opt + u"/zorbel.INI"_s;
            QVERIFY(makeLink(u"../lab/conf/zorbel.INI"_s, path, 0));
            QVERIFY(makeFolder(homeB + u"/.config"_s, userB, userB, 0755));
            QVERIFY(makeLink(homeB + u"/.config"_s, group + u"/conf"_s, userA));
            break;
        case Attack::ChainOfTrustedLinks:
            // B's own link in a folder of root's leads to B's own folder, where
            // the write creates the file.
            path = opt + u"/zorbel.INI"_s;
            QVERIFY(makeLink(u"../lab/conf/zorbel.INI"_s, path, 0));
            QVERIFY(makeFolder(homeB + u"/conf"_s, userB, userB, 0755));
            QVERIFY(makeLink(u"../homeB/conf"_s, group + u"/conf"_s, userB));
            break;
        }
        QStringList seedOption;
        if (!seed.isEmpty())
            seedOption << u"--seed"_s << seed;
        const QStringList before = treeSnapshot(scratch.path());

        const auto removeTmpFifo = qScopeGuard([&] {
            const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
            if (attack == Attack::FifoAtTheOldLockNames)
                QFile::remove(u"/tmp/zorbel-settings-"_s + QString::fromLatin1(hash) + u".lock"_s);
        });
        const Answer read = runAs(victim, QStringList{u"read"_s, path, u"s"_s, u"k"_s} + seedOption);
        if (read.result.exitCode == 3)
            QSKIP("cannot play another user here");
        QVERIFY2(read.ms < answerLimitMs, qPrintable(u"read took %1 ms"_s.arg(read.ms)));
        QVERIFY2(!read.result.output.contains(u"secret"_s), qPrintable(read.result.output));

        const Answer write = runAs(victim, QStringList{u"write"_s, path, u"s"_s, u"mine"_s, u"1"_s} + seedOption);
        QVERIFY2(write.ms < answerLimitMs, qPrintable(u"write took %1 ms"_s.arg(write.ms)));
        if (!written) {
            QCOMPARE(write.result.output, refusalMessage(path));
            QCOMPARE(treeSnapshot(scratch.path()), before);
            if (throughStrangersLink)
                QCOMPARE(runAs(victim, {u"may-write"_s, path}).result.output, u"no"_s);
            return;
        }
        QCOMPARE(write.result.output, u"written"_s);
        QVERIFY(!fileBytes(path).contains("secret"));
        QVERIFY(fileBytes(path).contains("mine=1"));
        if (attack == Attack::ChainOfTrustedLinks) {
            QVERIFY(QFileInfo(path).isSymLink() && QFileInfo(group + u"/conf"_s).isSymLink());
            QCOMPARE(fileBytes(homeB + u"/conf/zorbel.INI"_s), QByteArray("[s]\r\nmine=1\r\n"));
        }
        if (attack == Attack::SeedLinkedToVictimsKey) {
            // A user's own file is theirs alone.
            struct stat st {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QCOMPARE(st.st_uid, userB);
        }
    }

    // Another user swaps the settings file for a FIFO and back as fast as they
    // can: a reader that checked the file's type and then opened it by name
    // would sooner or later open the FIFO and wait for a writer forever.
    void readsNeverHangOnAFileSwappedForAFifo()
    {
        const QString path = sticky + u"/zorbel.INI"_s, file = sticky + u"/file"_s, fifo = sticky + u"/fifo"_s;
        QVERIFY(makeFile(path, sharedBytes, userA, userA, 0644));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        QProcess reader;
        reader.start(storeHelperPath(), {u"read-many"_s, path, u"50000"_s, u"--as"_s, asB});
        QVERIFY(reader.waitForStarted());
        const QByteArray name = QFile::encodeName(path);
        int swaps = 0;
        QElapsedTimer swapping;
        swapping.start();
        // Until the reader is done, or has hung for 20 s.
        while (swaps % 1000 != 0 || (!reader.waitForFinished(0) && swapping.elapsed() < 20000)) {
            const bool ok = ::rename(name.constData(), QFile::encodeName(swaps % 2 ? fifo : file).constData()) == 0
                && ::rename(QFile::encodeName(swaps % 2 ? file : fifo).constData(), name.constData()) == 0;
            QVERIFY(ok);
            ++swaps;
        }
        const bool finished = reader.state() == QProcess::NotRunning;
        if (!finished)
            reader.kill();
        QVERIFY2(finished, qPrintable(u"a reader hung after %1 swaps"_s.arg(swaps)));
        qInfo("%d swaps while the reader read", swaps);
        if (reader.exitCode() == 3)
            QSKIP("cannot play another user here");
        QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray("read"));
    }

    // The file beside a shared copy stays shared, and stays its owner's: a save
    // by another user, or by root, keeps its owner, group and mode, whether the
    // folder lets the writer replace it or only the file lets them change it. The
    // owner's own clock keeps using it.
    void savedFileKeepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<QString>("writer"); // empty: root
        QTest::addColumn<gid_t>("fileGroup");
        QTest::addColumn<mode_t>("fileMode");
        QTest::newRow("B saves A's 0666 file in a sticky folder")
            << u"sticky"_s << asB << gid_t(userA) << mode_t(0666);
        QTest::newRow("B saves A's 0664 file in a group folder without setgid")
            << u"group"_s << asB << shared << mode_t(0664);
        QTest::newRow("root saves A's 0664 file in a group folder")
            << u"group"_s << QString() << shared << mode_t(0664);
        QTest::newRow("root saves A's 0640 file in A's own folder")
            << u"own"_s << QString() << gid_t(userA) << mode_t(0640);
    }

    void savedFileKeepsOwnerGroupAndMode()
    {
        QFETCH(QString, folderKind);
        QFETCH(QString, writer);
        QFETCH(gid_t, fileGroup);
        QFETCH(mode_t, fileMode);
        QString folder = sticky;
        if (folderKind == u"group") {
            QVERIFY(own(group, 0, shared, 0775));
            folder = group;
        } else if (folderKind == u"own") {
            folder = scratch.filePath(u"homeA"_s);
            QVERIFY(makeFolder(folder, userA, userA, 0755));
        }
        const QString path = folder + u"/zorbel.INI"_s;
        QVERIFY(makeFile(path, sharedBytes, userA, fileGroup, fileMode));
        const Answer may = runAs(writer, {u"may-write"_s, path});
        if (may.result.exitCode == 3)
            QSKIP("cannot play another user here");
        QCOMPARE(may.result.output, u"yes"_s);
        QCOMPARE(runAs(writer, {u"write"_s, path, u"B"_s, u"Left"_s, u"20"_s}).result.output, u"written"_s);

        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_uid, userA);
        QCOMPARE(st.st_gid, fileGroup);
        QCOMPARE(st.st_mode & 07777, fileMode);
        QCOMPARE(runAs(asA, {u"may-write"_s, path}).result.output, u"yes"_s);
        QCOMPARE(runAs(asA, {u"write"_s, path, u"A"_s, u"Left"_s, u"30"_s}).result.output, u"written"_s);
        QCOMPARE(fileBytes(path), QByteArray("[s]\r\nk=shared\r\n[A]\r\nLeft=30\r\n[B]\r\nLeft=20\r\n"));
        // C, in no group of the file's, may not.
        if (folderKind == u"group")
            QCOMPARE(runAs(asC, {u"may-write"_s, path}).result.output, u"no"_s);
    }

    // Users who may replace the file and users who may only change it where it
    // is take one lock, so neither loses the other's keys.
    void writersWithDifferentRightsKeepEachOthersKeys()
    {
        QVERIFY(own(group, 0, shared, 02755)); // only root may make files here
        const QString path = group + u"/zorbel.INI"_s;
        QVERIFY(makeFile(path, {}, 0, shared, 0666));
        constexpr int count = 300;
        QProcess replacing, inPlace;
        replacing.start(storeHelperPath(), {u"write-keys"_s, path, u"Root"_s, QString::number(count)});
        inPlace.start(storeHelperPath(), {u"write-keys"_s, path, u"B"_s, QString::number(count), u"--as"_s, asB});
        for (QProcess *helper : {&replacing, &inPlace}) {
            QVERIFY(helper->waitForFinished(60000));
            if (helper->exitCode() == 3)
                QSKIP("cannot play another user here");
            QVERIFY2(helper->exitCode() == 0, helper->readAllStandardOutput().constData());
        }
        const TIniFile ini(path);
        for (const QString &section : {u"Root"_s, u"B"_s})
            for (int i = 0; i < count; ++i)
                QCOMPARE(ini.ReadString(section, u"key%1"_s.arg(i), u"lost"_s), u"value%1"_s.arg(i));
    }

    // A save is every key in one write: killed at any moment, by the writer who
    // replaces the file or by the one who changes it in place, it leaves every
    // key old or every key new, and a reader never sees a mix.
    void killedSaveLeavesTheSectionWhole_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replacing the file") << false;
        QTest::newRow("changing it in place") << true;
    }

    void killedSaveLeavesTheSectionWhole()
    {
        QFETCH(bool, inPlace);
        QVERIFY(own(group, 0, shared, 02755));
        const QString path = group + u"/zorbel.INI"_s;
        constexpr int keys = 16;
        // Every key's value the same 64 letters, all 'a' or all 'b'.
        const auto isWhole = [&](const QString &path) {
            const IniSnapshot ini = TIniFile(path).Snapshot();
            const QString first = ini.ReadString(u"s"_s, u"key0"_s, {});
            if (first != QString(64, u'a') && first != QString(64, u'b'))
                return false;
            for (int i = 1; i < keys; ++i)
                if (ini.ReadString(u"s"_s, u"key%1"_s.arg(i), {}) != first)
                    return false;
            return true;
        };
        for (int round = 0; round < 30; ++round) {
            QFile::remove(path);
            QByteArray start = "[s]\r\n";
            for (int i = 0; i < keys; ++i)
                start += "key" + QByteArray::number(i) + '=' + QByteArray(64, 'a') + "\r\n";
            QVERIFY(makeFile(path, start, 0, shared, 0666));
            QProcess helper;
            QStringList args{u"alternate-save"_s, path, u"s"_s, QString::number(keys)};
            if (inPlace)
                args << u"--as"_s << asB;
            QVERIFY(startStoreHelper(helper, args, "writing"));
            QElapsedTimer running;
            running.start();
            const int lifetime = 5 + QRandomGenerator::global()->bounded(60);
            while (running.elapsed() < lifetime)
                QVERIFY2(isWhole(path), qPrintable(u"round %1, while writing"_s.arg(round)));
            helper.kill();
            QVERIFY(helper.waitForFinished(5000));
            // What the next reader and writer start from.
            QVERIFY2(isWhole(path), qPrintable(u"round %1"_s.arg(round)));
            TIniFile(path).WriteString(u"s"_s, u"after"_s, u"1"_s);
            QVERIFY(isWhole(path));
            QVERIFY2(!fileBytes(path).contains("pending"), fileBytes(path).right(300).constData());
        }
    }

    // A save killed between making its temporary copy and putting it in place
    // leaves the copy: the user's next save removes their own old ones, and
    // nobody else's, nor a save's that may still be running.
    void deadTemporariesAreCleanedUp()
    {
        const QString path = group + u"/zorbel.INI"_s;
        QVERIFY(makeFile(path, sharedBytes, userB, shared, 0664));
        const QString deadB = path + u".Ab3xYz"_s, freshB = path + u".Qw9rTy"_s, deadA = path + u".Zz1aAa"_s,
                      notOne = path + u".backup.txt"_s;
        for (const QString &copy : {deadB, freshB, deadA, notOne})
            QVERIFY(makeFile(copy, sharedBytes, copy == deadA ? userA : userB, shared, 0644));
        for (const QString &old : {deadB, deadA, notOne}) {
            QFile file(old);
            QVERIFY(file.open(QIODevice::ReadWrite)
                    && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
        }
        const Answer write = runAs(asB, {u"write"_s, path, u"B"_s, u"Left"_s, u"20"_s});
        if (write.result.exitCode == 3)
            QSKIP("cannot play another user here");
        QCOMPARE(write.result.output, u"written"_s);
        QVERIFY(!QFileInfo::exists(deadB));
        for (const QString &kept : {freshB, deadA, notOne})
            QVERIFY2(QFileInfo::exists(kept), qPrintable(kept));
    }
};

QTEST_GUILESS_MAIN(TestSharing)
#include "tst_hardening_sharing.moc"
