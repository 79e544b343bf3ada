// The settings channel on Unix against what another user may put in the
// temporary folder, and against this user's own clients that take their time.
// The temporary folder here is the test's own (TMPDIR), as sticky and open to
// all as /tmp, so no clock that runs on this machine is touched. Another user
// is played by channel_squatter, as a user id of its own; that needs root.

#include "settingsrequests.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString otherUser = u"62707:62707"_s;

// The one socket below a folder, as a path relative to it: what a clock
// made there. Empty when there is none.
QString socketBelow(const QString &folder)
{
    QDirIterator found(folder, QDir::System | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        struct stat st;
        if (lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            return QDir(folder).relativeFilePath(path);
    }
    return {};
}

// A plain client of this user's, connected to a socket; -1 when it cannot be.
int connectedClient(const QString &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the clock has closed its end of a client's connection.
bool letGo(int client)
{
    pollfd ended {client, POLLIN, 0};
    char byte;
    return poll(&ended, 1, 0) == 1 && recv(client, &byte, 1, MSG_DONTWAIT) == 0;
}

bool makeFolder(const QString &path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return mkdir(name.constData(), 0700) == 0 && chmod(name.constData(), mode) == 0;
}

} // namespace

class TestSettingsChannel : public QObject
{
    Q_OBJECT

    QTemporaryDir shared; // in the temporary folder the test was given, which others can reach
    QString base;         // the clock's temporary folder: TMPDIR
    QString file;
    int bases = 0;
    std::vector<std::unique_ptr<QProcess>> squatters;
    QByteArray givenTemp, givenRuntime;

    // A fresh temporary folder for the clock, sticky and open to all as /tmp.
    void useFreshTemporaryFolder()
    {
        base = shared.filePath(u"tmp%1"_s.arg(++bases));
        QVERIFY(makeFolder(base, 01777));
        qputenv("TMPDIR", QFile::encodeName(base));
    }

    // Runs channel_squatter as the other user; true once it says it is in place.
    bool squat(const QStringList &arguments)
    {
        auto &squatter = squatters.emplace_back(std::make_unique<QProcess>());
        squatter->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        squatter->start(QStringLiteral(CHANNEL_SQUATTER), QStringList {otherUser} + arguments);
        QByteArray said;
        const QDeadlineTimer deadline(10000);
        while (!said.contains("ready") && !deadline.hasExpired() && squatter->state() != QProcess::NotRunning)
            if (squatter->waitForReadyRead(int(deadline.remainingTime())))
                said += squatter->readAllStandardOutput();
        return said.contains("ready") || squatter->readAllStandardOutput().contains("ready");
    }

    // Why the other user cannot be played here, or nothing when they can.
    QString whyNoOtherUser()
    {
        if (geteuid() != 0)
            return u"playing another user needs root"_s;
        QProcess reach;
        reach.start(QStringLiteral(CHANNEL_SQUATTER), {otherUser, u"reach"_s, base});
        if (!reach.waitForFinished(10000) || reach.exitCode() != 0)
            return u"the other user cannot reach %1: run the test from a temporary folder every user may enter"_s.arg(base);
        return {};
    }

    // The socket a clock of this user's makes on `file`, relative to the
    // folder it is made in: learned here from a clock in a folder of its own,
    // as another user would work it out.
    QString learnedSocket(const QByteArray &runtime)
    {
        const QByteArray temp = qgetenv("TMPDIR");
        const QString scratch = shared.filePath(u"learn%1"_s.arg(++bases));
        makeFolder(scratch, runtime.isEmpty() ? 01777 : 0700);
        if (runtime.isEmpty())
            qputenv("TMPDIR", QFile::encodeName(scratch));
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch));
        SettingsRequests clock(file);
        const QString socket = socketBelow(scratch);
        qputenv("TMPDIR", temp);
        qunsetenv("XDG_RUNTIME_DIR");
        return socket;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(shared.isValid());
        QVERIFY(chmod(QFile::encodeName(shared.path()).constData(), 0755) == 0);
        file = shared.filePath(u"zorbel.INI"_s);
        givenTemp = qgetenv("TMPDIR");
        givenRuntime = qgetenv("XDG_RUNTIME_DIR");
    }

    void init()
    {
        useFreshTemporaryFolder();
        qunsetenv("XDG_RUNTIME_DIR"); // as under su, runuser or a session without logind
    }

    void cleanup()
    {
        for (auto &squatter : squatters) {
            squatter->kill();
            squatter->waitForFinished();
        }
        squatters.clear();
    }

    void cleanupTestCase()
    {
        givenTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", givenTemp);
        givenRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", givenRuntime);
    }

    // This user's own clients that dawdle: the clock's loop goes on, a real
    // request still gets through meanwhile, a line sent in pieces counts, and
    // a client that says nothing in time is let go.
    void ownClientsHoldNothingUp_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("isRequest");
        QTest::newRow("says nothing") << QByteArrayList {} << false << false;
        QTest::newRow("half the line, then leaves") << QByteArrayList {"sett"} << true << false;
        QTest::newRow("something else") << QByteArrayList {"open\n"} << false << false;
        QTest::newRow("the line in two pieces") << QByteArrayList {"sett", "ings\n"} << false << true;
    }
    void ownClientsHoldNothingUp()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(bool, leaves);
        QFETCH(bool, isRequest);
        SettingsRequests clock(file);
        QSignalSpy requested(&clock, &SettingsRequests::settingsRequested);
        const QString socket = socketBelow(base);
        QVERIFY2(!socket.isEmpty(), "the clock listens");

        // The loop's pace, taken by a timer of 10 ms for as long as the client dawdles.
        QElapsedTimer running;
        running.start();
        qint64 last = 0, longestGap = 0;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, [&] {
            longestGap = qMax(longestGap, running.elapsed() - last);
            last = running.elapsed();
        });
        ticks.start(10);

        const int client = connectedClient(QDir(base).filePath(socket));
        QVERIFY(client >= 0);
        for (const QByteArray &piece : pieces) {
            QTest::qWait(150); // the client is slow, but within its time
            QCOMPARE(send(client, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL), ssize_t(piece.size()));
        }
        if (leaves)
            close(client);
        QVERIFY(SettingsRequests::AskRunningClock(file));
        QTRY_COMPARE(requested.count(), isRequest ? 2 : 1);
        if (!leaves) {
            QTRY_VERIFY2(letGo(client), "the clock let the client go");
            close(client);
        }
        QCOMPARE(requested.count(), isRequest ? 2 : 1);
        QVERIFY2(longestGap < 300, qPrintable(u"the loop stood still for %1 ms"_s.arg(longestGap)));
    }

    // Another user who reaches the socket (here the folder is opened to them
    // on purpose) asks for nothing: only this user's requests count.
    void anotherUsersRequestCountsForNothing()
    {
        if (const QString why = whyNoOtherUser(); !why.isEmpty())
            QSKIP(qPrintable(why));
        SettingsRequests clock(file);
        QSignalSpy requested(&clock, &SettingsRequests::settingsRequested);
        const QString socket = QDir(base).filePath(socketBelow(base));
        for (QString path = socket; path != base; path = QFileInfo(path).path())
            QVERIFY(chmod(QFile::encodeName(path).constData(), 0777) == 0);
        QVERIFY2(squat({u"ask"_s, socket}), "the other user's request went out");
        QVERIFY(chmod(QFile::encodeName(QFileInfo(socket).path()).constData(), 0700) == 0);
        // Ours comes after theirs: once ours is taken, theirs was too.
        QVERIFY(SettingsRequests::AskRunningClock(file));
        QTRY_COMPARE(requested.count(), 1);
        QCOMPARE(requested.count(), 1);
    }

    // What another user may place where the clock's channel would be: the
    // clock starts at once, and "zorbel --settings" either reaches it or finds
    // no clock (and so starts one with its dialog). Never does a request go to
    // the other user, nor does either side wait on them. A squat in the
    // temporary folder costs the clock its channel, said on stderr; a runtime
    // folder that is not the user's is passed over for the private folder.
    void anotherUsersSquatStopsNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inRuntimeFolder");
        QTest::newRow("listener that never accepts") << u"hold"_s << false;
        QTest::newRow("listener that accepts and says nothing") << u"listen"_s << false;
        QTest::newRow("FIFO") << u"fifo"_s << false;
        QTest::newRow("plain file") << u"file"_s << false;
        QTest::newRow("link to another user's socket") << u"link to socket"_s << false;
        QTest::newRow("link to a folder of this user's") << u"link to own folder"_s << false;
        QTest::newRow("another user's folder") << u"their folder"_s << false;
        QTest::newRow("this user's folder, open to all") << u"open own folder"_s << false;
        QTest::newRow("runtime folder of another user's") << u"their folder"_s << true;
        QTest::newRow("runtime folder open to all") << u"open own folder"_s << true;
        QTest::newRow("runtime folder that is a link") << u"link to own folder"_s << true;
    }
    void anotherUsersSquatStopsNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inRuntimeFolder);
        if (const QString why = whyNoOtherUser(); !why.isEmpty())
            QSKIP(qPrintable(why));

        // In the temporary folder the squat takes the first name the clock
        // uses there; in a runtime folder, the socket's name in it.
        const QString learned = learnedSocket(inRuntimeFolder ? "runtime" : "");
        QVERIFY(!learned.isEmpty());
        const QString folder = inRuntimeFolder ? QDir(base).filePath(u"run"_s) : base;
        const QString at = inRuntimeFolder ? folder : QDir(base).filePath(learned.section(u'/', 0, 0));
        const QString inside = QDir(folder).filePath(learned);
        const QString theirSocket = QDir(base).filePath(u"their-socket"_s);
        const QString ownFolder = shared.filePath(u"own%1"_s.arg(++bases));
        QVERIFY(makeFolder(ownFolder, 0700));
        if (kind == u"hold")
            QVERIFY(squat({u"hold"_s, at, u"20"_s}));
        else if (kind == u"listen" || kind == u"fifo" || kind == u"file")
            QVERIFY(squat({kind, at}));
        else if (kind == u"link to socket")
            QVERIFY(squat({u"listen"_s, theirSocket}) && squat({u"link"_s, at, theirSocket}));
        else if (kind == u"link to own folder")
            QVERIFY(squat({u"link"_s, at, ownFolder}));
        else if (kind == u"their folder")
            QVERIFY(squat({u"folder"_s, at, inRuntimeFolder ? u"700"_s : u"777"_s}));
        else if (kind == u"open own folder")
            QVERIFY(makeFolder(at, 0777));
        // and a listener of theirs where the socket would be, in any folder they may enter
        if (at != inside && (kind == u"their folder" || kind == u"open own folder"))
            QVERIFY(squat({u"listen"_s, inside}));
        if (inRuntimeFolder)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(at));
        const QRegularExpression noChannel(u"cannot reach this clock"_s);
        if (inRuntimeFolder)
            QTest::failOnWarning(noChannel);
        else
            QTest::ignoreMessage(QtWarningMsg, noChannel);

        QElapsedTimer waited;
        waited.start();
        SettingsRequests clock(file);
        QVERIFY2(waited.elapsed() < 3000, "the clock's start waited on the other user");
        QSignalSpy requested(&clock, &SettingsRequests::settingsRequested);
        waited.restart();
        const bool reached = SettingsRequests::AskRunningClock(file);
        QVERIFY2(waited.elapsed() < 3000, "asking waited on the other user");
        if (reached)
            QTRY_COMPARE(requested.count(), 1); // a request that went out went to this clock
        QCOMPARE(reached, inRuntimeFolder);
        if (inRuntimeFolder)
            QVERIFY2(!socketBelow(base).isEmpty(), "the channel went to the private folder");
    }
};

QTEST_GUILESS_MAIN(TestSettingsChannel)
#include "tst_settingschannel.moc"
