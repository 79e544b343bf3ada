#include "inifile.h"

#include "exception.h"
#include "inifileio.h"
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
    IniFileContents contents = readIniFile(path);
    if (contents.state == IniFileContents::State::Missing && !seed.isEmpty())
        contents.bytes = readIniFile(seed).bytes;
    return contents;
}

// The writes applied in order; nothing when none of them changes a byte.
std::optional<QByteArray> applied(QByteArray bytes, const auto &writes)
{
    bool changed = false;
    for (const auto &write : writes) {
        if (auto updated = IniText::applyWrite(bytes, write.section, write.key, write.value)) {
            bytes = *std::move(updated);
            changed = true;
        }
    }
    return changed ? std::optional(std::move(bytes)) : std::nullopt;
}

[[noreturn]] void refuse(const QString &path)
{
    throw Exception(QStringLiteral("Unable to write to %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

} // namespace

void IniWrites::WriteString(const QString &section, const QString &key, const QString &value)
{
    writes.append({section, key, value});
}

void IniWrites::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, formatInteger(value));
}

void IniWrites::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, formatBool(value));
}

void IniWrites::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, formatFloat(value));
}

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

void TIniFile::Write(const IniWrites &batch)
{
    // Most writes store what is already there (every save rewrites every key):
    // settle those with one read, without taking the lock or touching the file.
    // A value the seed already holds needs no file of its own yet either.
    const IniFileContents current = contentsOrSeed(fileName, seedFileName);
    if (current.state != IniFileContents::State::Unreadable && !applied(current.bytes, batch.writes))
        return;

    // Applied again to the file as it is under the lock: another process may have
    // written its own keys meanwhile, or created the file from the seed.
    const IniFileOwner owner = seedFileName.isEmpty() ? IniFileOwner::Shared : IniFileOwner::ThisUser;
    const auto change = [&batch](const QByteArray &latest) { return applied(latest, batch.writes); };
    if (!updateIniFile(fileName, seedFileName, owner, change))
        refuse(fileName);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    IniWrites write;
    write.WriteString(section, key, value);
    Write(write);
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
