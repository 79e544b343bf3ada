#pragma once

#include <QString>

// The settings store: one INI file in the Windows private-profile format
// (Windows-1250 text, CRLF on new lines, one section per user).
//
// Every read and every write goes straight to the file; nothing is cached, so two
// stores on one path (and other processes) always see each other's writes.
// Reads never throw: a missing, unreadable or malformed file reads as the defaults.
// A write the system refuses throws Exception("Unable to write to <full path>")
// and leaves the file exactly as it was.
class TIniFile
{
public:
    explicit TIniFile(QString fileName);

    const QString &FileName() const { return fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);

private:
    QString fileName;
};
