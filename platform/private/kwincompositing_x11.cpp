#include "kwincompositing_x11.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QThread>

#include <sys/stat.h>

namespace {

const QString service = QStringLiteral("org.kde.KWin");
const QString path = QStringLiteral("/Compositor");
const QString interface = QStringLiteral("org.kde.kwin.Compositing");

// A bus the session names, or this user's own where it is usually found: a
// KWin session always has one. Where none is, D-Bus would start one, forking a
// helper; forked from this thread while others allocate, the helper could hang
// before it ran, and the rest of the clock's use of the bus with it.
bool sessionBusKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat bus;
    return !runtime.isEmpty() && lstat(QFile::encodeName(runtime + QStringLiteral("/bus")).constData(), &bus) == 0
        && S_ISSOCK(bus.st_mode);
}

} // namespace

namespace Platform::X11 {

KWinCompositing::KWinCompositing(QObject *parent) : QObject(parent)
{
    if (!sessionBusKnown())
        return; // and so no KWin to hear from
    // Reaching the bus waits for it (D-Bus may even start one), and so does
    // hearing a named service's signal: Qt asks the bus who owns the name.
    // The clock's ticks go on meanwhile; KWin's word counts once it comes.
    reaching = QThread::create([this] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            bus.connect(service, path, interface, QStringLiteral("compositingToggled"), this,
                        SLOT(compositingToggled(bool)));
    });
    connect(reaching, &QThread::finished, this, &KWinCompositing::followBus);
    connect(reaching, &QThread::finished, reaching, &QObject::deleteLater);
    reaching->start();
}

KWinCompositing::~KWinCompositing()
{
    // The thread names this object to the bus; a bus that never answers keeps
    // it only until D-Bus gives up on the call.
    if (reaching)
        reaching->wait();
}

void KWinCompositing::followBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus: the compositor selection alone tells
    auto *watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                ++owners;
                setActive(std::nullopt); // a KWin gone says nothing more, a new one is asked
                if (!newOwner.isEmpty())
                    readActive();
            });
    readActive();
}

void KWinCompositing::readActive()
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << QStringLiteral("active");
    auto *call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, asked = owners](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // No KWin (the name has no owner) is an error too; and whatever answers
        // is taken for a bool or not at all.
        if (asked != owners || !reply.isValid())
            return;
        const QVariant value = reply.value().variant();
        if (value.metaType().id() == QMetaType::Bool)
            setActive(value.toBool());
    });
}

void KWinCompositing::compositingToggled(bool nowActive)
{
    setActive(nowActive);
}

void KWinCompositing::setActive(std::optional<bool> nowActive)
{
    const bool wasSuspended = suspended();
    active = nowActive;
    if (suspended() != wasSuspended)
        emit changed();
}

} // namespace Platform::X11
