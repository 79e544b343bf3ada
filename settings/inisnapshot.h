#pragma once

#include <QByteArray>
#include <QString>

// The settings file as it was at one moment: any number of reads served from one
// read of the file, so they cost one file access between them and can never mix
// two versions of the file. The values read as TIniFile reads them.
class IniSnapshot
{
public:
    explicit IniSnapshot(QByteArray bytes) : bytes(std::move(bytes)) {}

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;

private:
    QByteArray bytes;
};
