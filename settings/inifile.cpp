#include "inifile.h"

#include "exception.h"
#include "inifileio.h"
#include "inisharing.h"
#include "initext.h"
#include "inivalues.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What the store holds: the file's own bytes when it exists, else the seed's (none
// when there is no seed or it cannot be read). A file that exists but cannot be
// used stays Unreadable: the seed never stands in for it, and no write replaces it.
IniFileContents contentsOrSeed(const QString &path, const QString &seed)
{
    IniFileContents contents = readIniFileRetrying(path);
    if (contents.state == IniFileContents::State::Missing && !seed.isEmpty())
        contents.bytes = readIniFileRetrying(seed).bytes;
    return contents;
}

[[noreturn]] void refuse(const QString &path)
{
    throw Exception(QStringLiteral("Unable to write to %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

} // namespace

TIniFile::TIniFile(QString fileName, QString seedFileName)
    : fileName(std::move(fileName)), seedFileName(std::move(seedFileName))
{
}

// Whatever cannot be read counts as an empty file for reading.
IniSnapshot TIniFile::Snapshot() const
{
    return IniSnapshot(contentsOrSeed(fileName, seedFileName).bytes);
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return Snapshot().ReadString(section, key, def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    return Snapshot().ReadInteger(section, key, def);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return Snapshot().ReadBool(section, key, def);
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    return Snapshot().ReadFloat(section, key, def);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Most writes store what is already there (every save rewrites every key):
    // settle those with one read, without taking the lock or touching the file.
    // A value the seed already holds needs no file of its own yet either.
    const IniFileContents current = contentsOrSeed(fileName, seedFileName);
    if (current.state != IniFileContents::State::Unreadable
        && !IniText::applyWrite(current.bytes, section, key, value)) {
        return;
    }

    const QString target = resolvedIniPath(fileName);
    // A file in a place of its own (a per-user folder) may be the first thing
    // there. The folder comes first, before the lock: the lock lives beside the
    // file only when the folder exists, and every writer must pick the same lock.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        refuse(fileName);
    IniWriteLock lock(iniLockPath(target));
    if (!lock.acquire())
        refuse(fileName);

    // Apply the change to the file as it is now, not as it was before the lock:
    // another process may have written its own keys meanwhile, or created the file
    // from the seed. Still missing, it starts from the seed's bytes of this moment.
    const IniFileContents latest = contentsOrSeed(target, seedFileName);
    if (latest.state == IniFileContents::State::Unreadable)
        refuse(fileName);
    const auto updated = IniText::applyWrite(latest.bytes, section, key, value);
    if (!updated)
        return;
    // A file past the size limit would read as defaults from then on.
    if (updated->size() > maxIniFileSize || !saveIniFileRetrying(target, *updated))
        refuse(fileName);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, formatInteger(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, formatBool(value));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, formatFloat(value));
}
