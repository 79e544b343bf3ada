#include "settings/inifile.h"

#include "platform/exception.h"
#include "settings/inifileio.h"
#include "settings/initext.h"
#include "settings/inivalues.h"
#include "settings/iniwritelock.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Whatever cannot be read counts as an empty file for reading.
QByteArray bytesForReading(const QString &path)
{
    return readIniFile(path).bytes;
}

[[noreturn]] void refuse(const QString &path)
{
    throw Exception(QStringLiteral("Unable to write to %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

} // namespace

TIniFile::TIniFile(QString fileName) : fileName(std::move(fileName)) {}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return IniText::readString(bytesForReading(fileName), section, key, def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const auto text = IniText::lookup(bytesForReading(fileName), section, key);
    return text ? parseInteger(*text, def) : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const auto text = IniText::lookup(bytesForReading(fileName), section, key);
    return text ? parseBool(*text, def) : def;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    const auto text = IniText::lookup(bytesForReading(fileName), section, key);
    return text ? parseFloat(*text, def) : def;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Most writes store what is already there (every save rewrites every key):
    // settle those with one read, without taking the lock or touching the file.
    const IniFileContents current = readIniFile(fileName);
    if (current.state != IniFileContents::State::Unreadable
        && !IniText::applyWrite(current.bytes, section, key, value)) {
        return;
    }

    const QString target = resolvedIniPath(fileName);
    IniWriteLock lock(iniLockPath(target));
    if (!lock.acquire())
        refuse(fileName);

    // Apply the change to the file as it is now, not as it was before the lock:
    // another process may have written its own keys meanwhile.
    const IniFileContents latest = readIniFile(target);
    if (latest.state == IniFileContents::State::Unreadable)
        refuse(fileName);
    const auto updated = IniText::applyWrite(latest.bytes, section, key, value);
    if (!updated)
        return;
    // A file past the size limit would read as defaults from then on.
    if (updated->size() > maxIniFileSize || !saveIniFile(target, *updated))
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
