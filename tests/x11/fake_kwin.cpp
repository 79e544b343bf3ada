// KWin's compositor as the session bus shows it, for tst_kwincompositing.sh:
// owns org.kde.KWin, and /Compositor has the property "active" and the signal
// compositingToggled(bool). It starts active (or not, given "0"), prints
// "ready" once it owns the name, and reads lines on its standard input: "0"
// or "1" suspends or resumes the compositor (the property changes, the signal
// goes out), and "quit" or the end of the input ends it, which leaves the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

namespace {

class Compositing : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Compositing")
    Q_PROPERTY(bool active READ active)

public:
    explicit Compositing(bool active) : on(active) {}
    bool active() const { return on; }
    void toggle(bool active)
    {
        on = active;
        emit compositingToggled(active);
    }

signals:
    void compositingToggled(bool active);

private:
    bool on;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Compositing compositing(app.arguments().value(1) != QLatin1String("0"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/Compositor"), &compositing,
                            QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties)
        || !bus.registerService(QStringLiteral("org.kde.KWin"))) {
        out << "cannot take org.kde.KWin: " << bus.lastError().message() << '\n';
        return 1;
    }
    out << "ready\n";
    out.flush();

    QSocketNotifier lines(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&lines, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        for (const QByteArray &line : QByteArray(buffer, got).split('\n')) {
            if (line == "quit") {
                app.quit();
                return;
            }
            if (line == "0" || line == "1") {
                compositing.toggle(line == "1");
                out << "active " << line << '\n';
                out.flush();
            }
        }
    });
    return app.exec();
}

#include "fake_kwin.moc"
