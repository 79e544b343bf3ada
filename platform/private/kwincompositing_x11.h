#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QThread;

namespace Platform::X11 {

// What KWin says of its compositor on the user's session bus. KWin suspends
// compositing at once for a window that asks to bypass the compositor, but
// gives up the compositor selection only seconds later; meanwhile a window's
// alpha channel shows as black. Without a session bus, or without KWin on it,
// KWin suspends nothing. Reaching the bus takes a thread of its own, so no one
// waits for it.
class KWinCompositing : public QObject
{
    Q_OBJECT

public:
    explicit KWinCompositing(QObject *parent);
    ~KWinCompositing() override;

    // True only while a KWin on the bus has said its compositor is off.
    bool suspended() const { return active == false; }

signals:
    void changed();

private slots:
    void compositingToggled(bool nowActive);

private:
    void followBus();
    void readActive();
    void setActive(std::optional<bool> nowActive);

    QPointer<QThread> reaching; // the thread that reaches the bus, while it runs
    std::optional<bool> active; // none while no KWin has answered
    unsigned owners = 0;        // KWins seen come and go: an answer from one gone counts no more
};

} // namespace Platform::X11
