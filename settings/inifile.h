#pragma once

#include "inisnapshot.h"

#include <QList>
#include <QString>

// Several writes that must land together: applied in their order to the file as
// it is under one lock and saved once, so they all land or none does, and no
// other writer's change comes between them.
class IniWrites
{
public:
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void Write(const IniWrites &writes);

private:
    friend class TIniFile;
    struct Entry
    {
        QString section, key, value;
    };
    QList<Entry> writes;
};

// The settings store: one INI file in the Windows private-profile format
// (Windows-1250 text, CRLF on new lines, one section per user).
//
// Every read and every write goes straight to the file; nothing is cached, so two
// stores on one path (and other processes) always see each other's writes.
// Reads never throw: a missing, unreadable or malformed file reads as the defaults.
// A write the system refuses throws Exception("Unable to write to <full path>")
// and leaves the file exactly as it was.
//
// A store may have a seed: another settings file that stands in for the file while
// it does not exist. Reads then come from the seed, and the first write creates
// the file (and its folder) from the seed's bytes as they are at that moment,
// then changes it as any write does, so nothing the seed holds is lost. The seed
// itself is only ever read. Without a seed, or with a missing or unreadable one,
// a missing file starts empty.
//
// A store with a seed is a user's own file: it is created readable by its owner
// only, in a folder that is theirs (made when missing), and a file or folder
// there that belongs to someone else is never written. A store without one is a
// file shared by everyone who runs the copy, created as the system's defaults say.
class TIniFile
{
public:
    explicit TIniFile(QString fileName, QString seedFileName = {});

    const QString &FileName() const { return fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;
    // One read of the file now, for several keys that must agree.
    IniSnapshot Snapshot() const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void Write(const IniWrites &writes);

private:

    QString fileName;
    QString seedFileName;
};
