// The environment the clock starts its libraries with: folders of another user's
// that it was started with are dropped (HOME becomes the account's), and so is
// the session bus named with them; the rest, the display among it, stays.

#include "ownenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

const QByteArrayList folderVariables = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                        "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
const QByteArrayList keptVariables = {"DISPLAY", "XAUTHORITY"};

QByteArray accountHome()
{
    return getpwuid(geteuid())->pw_dir;
}

} // namespace

class TestOwnEnvironment : public QObject
{
    Q_OBJECT

    QTemporaryDir own;
    QTemporaryDir others;
    QByteArray othersFolder;
    QHash<QByteArray, std::optional<QByteArray>> saved;

    QByteArray ownFolder(const char *name) const { return QFile::encodeName(own.filePath(QString::fromLatin1(name))); }

private slots:
    void initTestCase()
    {
        QVERIFY(own.isValid() && others.isValid());
        // Another user's folder: root gives one away; anyone else has root's.
        othersFolder = geteuid() == 0 ? QFile::encodeName(others.path()) : QByteArray("/");
        if (geteuid() == 0)
            QVERIFY(::chown(othersFolder.constData(), 61004, 61004) == 0);
        for (const QByteArray &name : folderVariables + keptVariables + QByteArrayList{"DBUS_SESSION_BUS_ADDRESS"})
            saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    void cleanupTestCase()
    {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            it.value() ? qputenv(it.key(), *it.value()) : qunsetenv(it.key());
    }

    void foldersOfAnotherUserAreDropped_data()
    {
        QTest::addColumn<QByteArray>("foreign"); // the variable that names another user's folder
        QTest::addColumn<QByteArray>("value");   // %1: the other user's folder
        QTest::newRow("all the user's own") << QByteArray() << QByteArray();
        for (const QByteArray &name : folderVariables)
            QTest::newRow(name + " another user's") << name << QByteArray("%1");
        QTest::newRow("XDG_CACHE_HOME missing below another user's")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("%1/missing/.cache");
        QTest::newRow("XDG_DATA_HOME relative") << QByteArray("XDG_DATA_HOME") << QByteArray("relative/share");
    }

    void foldersOfAnotherUserAreDropped()
    {
        QFETCH(QByteArray, foreign);
        QFETCH(QByteArray, value);
        // The user's own folders, one of them still to be made.
        for (const QByteArray &name : folderVariables)
            qputenv(name, ownFolder(name == "XDG_STATE_HOME" ? "missing/state" : ""));
        if (!foreign.isEmpty())
            qputenv(foreign, QByteArray(value).replace("%1", othersFolder));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/61004/bus");
        qputenv("DISPLAY", ":7");
        qputenv("XAUTHORITY", othersFolder + "/.Xauthority");

        Platform::useOwnEnvironment();

        for (const QByteArray &name : folderVariables) {
            if (name != foreign)
                QCOMPARE(qgetenv(name), ownFolder(name == "XDG_STATE_HOME" ? "missing/state" : ""));
        }
        if (foreign == "HOME")
            QCOMPARE(qgetenv("HOME"), accountHome());
        else if (!foreign.isEmpty())
            QVERIFY2(!qEnvironmentVariableIsSet(foreign), qgetenv(foreign).constData());
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), foreign.isEmpty());
        QCOMPARE(qgetenv("DISPLAY"), QByteArray(":7"));
        QCOMPARE(qgetenv("XAUTHORITY"), othersFolder + "/.Xauthority");
    }
};

QTEST_GUILESS_MAIN(TestOwnEnvironment)
#include "tst_ownenvironment.moc"
