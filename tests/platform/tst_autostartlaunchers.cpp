// The autostart entry as the programs that start a session read it: for each
// program path, the entry is refused, or each launcher starts exactly the
// program at that path. The program is a stand-in script that only records its
// arguments; the launchers see no entry but ours (their system folders point to
// an empty one), so nothing else is run.

#include "autostart.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>

#include <sys/prctl.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString openboxAutostart = u"/usr/lib/x86_64-linux-gnu/openbox-xdg-autostart"_s;
const QString systemdGenerator = u"/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator"_s;

// What runs a launcher here, and the Debian package that brings it.
struct Launcher
{
    QString name;
    QString program; // a name on the PATH or an absolute path
    QString package;
};

const QList<Launcher> launchers = {
    {u"gio"_s, u"gio"_s, u"libglib2.0-bin"_s},
    {u"gtk-launch"_s, u"gtk-launch"_s, u"libgtk-3-bin"_s},
    {u"dex"_s, u"dex"_s, u"dex"_s},
    {u"openbox"_s, openboxAutostart, u"openbox and python3-xdg"_s},
    {u"systemd"_s, systemdGenerator, u"systemd"_s},
};

QString found(const QString &program)
{
    if (program.startsWith(u'/'))
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

// Folders the program stands in, named as a user might name them. Those with a
// character some launcher reads as its own must be refused; the rest must start.
void programFolders()
{
    QTest::addColumn<QString>("launcherName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("mustStart");
    const QList<std::pair<const char *, QString>> starting = {
        {"plain", u"hodiny"_s},
        {"space and Czech", u"hodiny a čas"_s},
        {"punctuation kept", u"Zorbel_1.2-3+4,5"_s},
        {"combining caron", u"c\u030Cas"_s},
    };
    const QList<std::pair<const char *, QString>> misread = {
        {"dollar", u"a$b"_s},
        {"command in $()", u"a$(echo)b"_s},
        {"command in backquotes", u"a`echo`b"_s},
        {"double quote", u"a\"b"_s},
        {"backslash", uR"(a\b)"_s},
        {"percent", u"100%"_s},
        {"percent and space", u"50% off"_s},
        {"newline", u"a\nb"_s},
        {"tab", u"a\tb"_s},
        {"apostrophe", u"it's"_s},
        {"equals sign", u"a=b"_s},
        {"semicolon", u"a;b"_s},
        {"ampersand", u"a&b"_s},
        {"bar", u"a|b"_s},
        {"parentheses", u"Programy (x86)"_s},
        {"asterisk", u"a*b"_s},
        {"tilde", u"~b"_s},
        {"hash", u"#b"_s},
    };
    for (const Launcher &launcher : launchers) {
        for (const auto &[name, folder] : starting)
            QTest::addRow("%s, %s", name, qPrintable(launcher.name)) << launcher.name << folder << true;
        for (const auto &[name, folder] : misread)
            QTest::addRow("%s, %s", name, qPrintable(launcher.name)) << launcher.name << folder << false;
    }
}

} // namespace

class TestAutostartLaunchers : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> scratch;
    QString configHome;
    QString entry;
    QString record; // where the stand-in writes its arguments
    QProcessEnvironment environment;
    QProcess xserver; // for gtk-launch, which will not run without a display
    QString display;

    // The stand-in at `path`: it writes its $0 and arguments, each ended by a
    // NUL, to the record, whole once it is there.
    bool putStandIn(const QString &path)
    {
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return false;
        const QByteArray recordName = QFile::encodeName(record);
        script.write("#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done >'" + recordName
                     + ".new' && mv '" + recordName + ".new' '" + recordName + "'\n");
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList recorded() const
    {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        for (const QByteArray &argument : file.readAll().split('\0'))
            arguments << QFile::decodeName(argument);
        arguments.removeLast(); // after the last NUL
        return arguments;
    }

    // Runs the launcher on our entry; empty when it ran, else what it said.
    QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(20000))
            return program + u" did not finish"_s;
        const QString said = QString::fromLocal8Bit(process.readAll());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
            ? QString()
            : program + u" failed: "_s + said;
    }

    // What systemd would start: its generator turns the entry into a unit, and
    // systemd's own check of that unit finds the program executable; once the
    // program is not, the check names the path it looked for.
    QString systemdStarts(const QString &program)
    {
        const QString units = scratch->path() + u"/units"_s;
        QDir(units).removeRecursively();
        if (!QDir().mkpath(units))
            return u"no folder for the units"_s;
        const QString said = run(systemdGenerator, {units, units, units});
        if (!said.isEmpty())
            return said;
        const QString unit = units + u"/app-zorbel@autostart.service"_s;
        if (!QFileInfo::exists(unit))
            return u"the generator made no unit"_s;
        const QString analyze = QStandardPaths::findExecutable(u"systemd-analyze"_s);
        // --man=no: the unit names the generator's manual page, which a system
        // without manual pages (a container, a minimal install) lacks.
        const QStringList verifying {u"--user"_s, u"--man=no"_s, u"verify"_s, unit};
        const QString verified = run(analyze, verifying);
        if (!verified.isEmpty())
            return verified;
        if (!QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner))
            return u"the stand-in stays executable"_s;
        QProcess verify;
        verify.setProcessEnvironment(environment);
        verify.start(analyze, verifying);
        verify.waitForFinished(20000);
        const QString report = QString::fromLocal8Bit(verify.readAllStandardError());
        const QString looked = u"Command "_s + program + u" is not executable"_s;
        return report.contains(looked) ? QString() : u"systemd looked elsewhere: "_s + report;
    }

private slots:
    void initTestCase()
    {
        if (const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s); !xvfb.isEmpty()) {
#ifdef Q_OS_LINUX
            // The server ends with the test, even when the test is killed.
            xserver.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
            // Not reset as each launcher's last client leaves, which would turn
            // the next one away.
            xserver.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
            if (xserver.waitForStarted()) {
                QTRY_VERIFY_WITH_TIMEOUT(xserver.canReadLine() || xserver.state() != QProcess::Running, 30000);
                if (const QByteArray number = xserver.readLine().trimmed(); !number.isEmpty())
                    display = u':' + QString::fromLatin1(number);
            }
        }
    }

    void cleanupTestCase()
    {
        if (xserver.state() != QProcess::NotRunning) {
            xserver.terminate();
            xserver.waitForFinished();
        }
    }

    void init()
    {
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        configHome = scratch->path() + u"/config"_s;
        entry = configHome + u"/autostart/zorbel.desktop"_s;
        record = scratch->path() + u"/argv"_s;
        const QString none = scratch->path() + u"/none"_s;
        QVERIFY(QDir().mkpath(none));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, configHome);
        environment.insert(u"XDG_DATA_HOME"_s, scratch->path() + u"/data"_s);
        environment.insert(u"XDG_CONFIG_DIRS"_s, none);
        environment.insert(u"XDG_DATA_DIRS"_s, none);
        environment.insert(u"XDG_RUNTIME_DIR"_s, none);
        environment.remove(u"XDG_CURRENT_DESKTOP"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        if (!display.isEmpty())
            environment.insert(u"DISPLAY"_s, display);
    }

    void startsExactlyTheProgram_data() { programFolders(); }

    void startsExactlyTheProgram()
    {
        QFETCH(QString, launcherName);
        QFETCH(QString, folder);
        QFETCH(bool, mustStart);
        const Launcher launcher =
            *std::find_if(launchers.begin(), launchers.end(), [&](const Launcher &l) { return l.name == launcherName; });

        const QString program = scratch->path() + u"/programs/"_s + folder + u"/zorbel"_s;
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        QVERIFY(putStandIn(program));
        const QString refusal = Platform::setStartsAtLogin(true, program);
        if (!refusal.isEmpty()) {
            QVERIFY2(!mustStart, qPrintable(refusal));
            QVERIFY(!QFileInfo::exists(entry));
            QVERIFY(!Platform::startsAtLogin(program));
            return;
        }
        QVERIFY(Platform::startsAtLogin(program));

        const QString launcherProgram = found(launcher.program);
        if (launcherProgram.isEmpty())
            QSKIP(qPrintable(launcher.name + u" is not installed ("_s + launcher.package + u')'));
        QString problem;
        if (launcher.name == u"systemd") {
            if (QStandardPaths::findExecutable(u"systemd-analyze"_s).isEmpty())
                QSKIP("systemd-analyze, which checks the unit, is not installed (systemd)");
            problem = systemdStarts(program);
        } else {
            QStringList arguments;
            if (launcher.name == u"gio") {
                arguments = {u"launch"_s, entry};
            } else if (launcher.name == u"gtk-launch") {
                if (display.isEmpty())
                    QSKIP("gtk-launch needs a display: Xvfb is not installed (xvfb)");
                // gtk-launch takes an application's name, found among the applications.
                const QString applications = scratch->path() + u"/data/applications"_s;
                QVERIFY(QDir().mkpath(applications));
                QVERIFY(QFile::copy(entry, applications + u"/zorbel.desktop"_s));
                arguments = {u"zorbel"_s};
            } else if (launcher.name == u"dex") {
                arguments = {u"--autostart"_s};
            }
            problem = run(launcherProgram, arguments);
            if (problem.contains(u"requires PyXDG"_s))
                QSKIP("openbox's autostart needs PyXDG, which is not installed (python3-xdg)");
            if (problem.isEmpty() && !QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 5000))
                problem = launcher.name + u" started nothing"_s;
            if (problem.isEmpty() && recorded() != QStringList {program})
                problem = u"started as "_s + recorded().join(u" | "_s);
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem + u"\nentry:\n"_s + QString::fromUtf8(fileBytes(entry))));
    }
};

QTEST_GUILESS_MAIN(TestAutostartLaunchers)
#include "tst_autostartlaunchers.moc"
