#include "settingsrequests.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray request = QByteArrayLiteral("settings\n");
constexpr int answerMs = 1000;

// One name per user and settings file: two users, or two copies with files of
// their own, each reach their own clock.
QString serverName(const QString &settingsFile)
{
    const QByteArray who = QFileInfo(settingsFile).absoluteFilePath().toUtf8() + '\0'
                           + QByteArray::number(geteuid());
    const QString name = QStringLiteral("zorbel-")
                         + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(24));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo folder(runtime);
    if (folder.isAbsolute() && folder.isDir() && folder.ownerId() == geteuid())
        return QDir(runtime).filePath(name);
    return name;
}

bool askAt(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(answerMs))
        return false;
    socket.write(request);
    return socket.waitForBytesWritten(answerMs);
}

} // namespace

SettingsRequests::SettingsRequests(const QString &settingsFile, QObject *parent)
    : QObject(parent), server(new QLocalServer(this))
{
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(settingsFile);
    // A socket left by a clock that was killed answers nobody: it is taken over.
    if (!server->listen(name) && !askAt(name)) {
        QLocalServer::removeServer(name);
        server->listen(name);
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->canReadLine() && client->readLine() == request)
                    emit settingsRequested();
                client->disconnectFromServer();
            });
        }
    });
}

bool SettingsRequests::AskRunningClock(const QString &settingsFile)
{
    return askAt(serverName(settingsFile));
}
