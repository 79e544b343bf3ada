#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Small file helpers shared by the tests.

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A settings path in `folder` that can never be written, even by root: its own
// folder is a regular file.
inline QString unwritablePath(const QString &folder)
{
    QFile blocker(folder + QStringLiteral("/not-a-folder"));
    if (!blocker.exists() && blocker.open(QIODevice::WriteOnly))
        blocker.write("x");
    return blocker.fileName() + QStringLiteral("/zorbel.INI");
}

// The store's message for a refused write: the path as the system writes paths.
inline QString refusalMessage(const QString &path)
{
    return QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path);
}
