#pragma once

#include <QObject>
#include <QRect>

namespace Platform {

// Follows the active window and whether it is full-screen, so the clock can
// step aside for a film, a game or a presentation on its monitor.
class FullScreenWatch : public QObject
{
    Q_OBJECT

public:
    explicit FullScreenWatch(QObject *parent = nullptr);

    // The geometry (in Qt's device-independent desktop coordinates, as
    // QScreen::geometry()) that the active window fills in full screen; empty
    // when the active window is not full-screen (or there is none).
    QRect fullScreenArea() const { return area; }

    // Checks again now, where the system reports no change of the active window
    // or of its state (Windows): the clock calls it from its one-second tick.
    // On X11 the display reports each change as it happens, and this does nothing.
    void poll();

signals:
    void changed(); // fullScreenArea() may have changed

private:
    void setArea(const QRect &now); // tells of a change, and of nothing else

    QRect area;
};

} // namespace Platform
