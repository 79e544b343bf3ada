/*
 * Writes the given settings to a file in a temporary folder, then builds the three global windows
 * on it and collects the exception sink's messages until the destructor undoes it all.
 */
#include "dialogwindows.h"

#include "applicationsetup.h"
#include "eventloop.h"
#include "globals.h"
#include "inifile.h"
#include "nastavenizorbel.h"
#include "settingsfile.h"
#include "testfiles.h"
#include "xzorbel.h"
#include "zorbeloaplikaci.h"

#include <QApplication>

DialogWindows::DialogWindows(const Stored &stored, File file)
{
    iniPath = dir.filePath(QStringLiteral("zorbel.INI"));
    if (file == File::Unwritable)
        iniPath = unwritablePath(dir.path());
    TIniFile ini(iniPath);
    for (const auto &[key, value] : stored)
        ini.WriteString(UserSection(), key, value);

    static const bool prepared = (prepareApplication(*qApp), true); // as the program does, once
    Q_UNUSED(prepared);
    // Set before the windows exist, so that messages from their constructors are collected too.
    previousSink = setExceptionSink([this](const QString &text) { messages << text; });
    Form1 = new TForm1(iniPath, [this] { return now; });
    Form3 = new TForm3();
    Form7 = new TForm7(iniPath);
}

DialogWindows::~DialogWindows()
{
    // Each global is already null while its window is destroyed; the sink, which captures this
    // object, goes back last.
    delete std::exchange(Form7, nullptr);
    delete std::exchange(Form3, nullptr);
    delete std::exchange(Form1, nullptr);
    setExceptionSink(previousSink);
}

QString DialogWindows::stored(const QString &key) const
{
    return TIniFile(iniPath).ReadString(UserSection(), key, QStringLiteral("(missing)"));
}

// False when the loop ends with any code but stillRunning.
bool DialogWindows::loopSurvives(const std::function<void()> &actions)
{
    // The end comes well after anything the actions posted (a quit among them).
    return runLoopAround(actions, 20) == stillRunning;
}
