#include "dialogwindows.h"

#include "app/applicationsetup.h"
#include "forms/globals.h"
#include "forms/nastavenizorbel.h"
#include "forms/xzorbel.h"
#include "forms/zorbeloaplikaci.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

DialogWindows::DialogWindows(const Stored &stored, File file)
{
    iniPath = dir.filePath(QStringLiteral("zorbel.INI"));
    if (file == File::Unwritable) {
        // A folder that is a regular file stops every write, for root too.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        blocker.open(QIODevice::WriteOnly);
        iniPath = blocker.fileName() + QStringLiteral("/zorbel.INI");
    }
    TIniFile ini(iniPath);
    for (const auto &[key, value] : stored)
        ini.WriteString(UserSection(), key, value);

    static const bool prepared = (PrepareApplication(*qApp), true); // as the program does, once
    Q_UNUSED(prepared);
    previousSink = SetExceptionSink([this](const QString &text) { messages << text; });
    Form1 = new TForm1(iniPath, [this] { return now; });
    Form3 = new TForm3();
    Form7 = new TForm7(iniPath);
}

DialogWindows::~DialogWindows()
{
    // The windows go in reverse order. std::exchange clears each global before its window is
    // deleted, so code run by a destructor finds null there.
    delete std::exchange(Form7, nullptr);
    delete std::exchange(Form3, nullptr);
    delete std::exchange(Form1, nullptr);
    SetExceptionSink(previousSink);
}

QString DialogWindows::stored(const QString &key) const
{
    return TIniFile(iniPath).ReadString(UserSection(), key, QStringLiteral("(missing)"));
}

bool DialogWindows::loopSurvives(const std::function<void()> &actions)
{
    constexpr int stillRunning = 7;
    // The end comes well after anything the actions posted (a quit among them),
    // and a timer of this frame leaves nothing behind for a later loop.
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(stillRunning); });
    QTimer::singleShot(0, [&] {
        actions();
        end.start(20);
    });
    return QApplication::exec() == stillRunning;
}
