#include "inisharing.h"

#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <windows.h>

namespace {

// Whether a read that failed may succeed in a moment: the file is being
// replaced (a sharing violation), or it opens by now and is a settings file.
// Anything else (a folder, a file too big, no right to read it) stays as it is.
bool refusedForAMoment(const QString &path)
{
    const std::wstring name = path.toStdWString();
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    const QFileInfo info(path);
    return info.isFile() && info.size() <= maxIniFileSize;
}

void pause()
{
    QThread::msleep(1 + QRandomGenerator::global()->bounded(3));
}

} // namespace

IniFileContents readIniFileRetrying(const QString &path)
{
    IniFileContents contents = readIniFile(path);
    const QDeadlineTimer deadline(sharingRetryTime);
    while (contents.state == IniFileContents::State::Unreadable && !deadline.hasExpired()
           && refusedForAMoment(path)) {
        pause();
        contents = readIniFile(path);
    }
    return contents;
}

bool saveIniFileRetrying(const QString &resolvedPath, const QByteArray &bytes)
{
    const QDeadlineTimer deadline(sharingRetryTime);
    while (!saveIniFile(resolvedPath, bytes)) {
        if (deadline.hasExpired())
            return false;
        pause();
    }
    return true;
}

#else

IniFileContents readIniFileRetrying(const QString &path)
{
    return readIniFile(path);
}

bool saveIniFileRetrying(const QString &resolvedPath, const QByteArray &bytes)
{
    return saveIniFile(resolvedPath, bytes);
}

#endif
