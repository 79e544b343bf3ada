#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <optional>
#include <utility>

class QWidget;

// Where the clock window stands. The user puts it there (a drag, or the window
// manager's own move); the program only ever places it where the user put it,
// or, while that lies on no screen, in the middle of the primary one. It keeps
// the stored place (shares of the primary screen's width and height), tells
// the user's moves from the program's and the window manager's answers to
// them, and follows the screens as they come, go or change.
class ClockPlace : public QObject
{
public:
    // `placedByCompositor`: natively on Wayland as an ordinary window, the
    // compositor places it and tells no program where, so the user's drag is
    // the compositor's move.
    ClockPlace(QWidget *window, bool placedByCompositor);

    bool isPlacedByCompositor() const { return placedByCompositor; }

    // The place as read from the settings, and as a save writes it back.
    void takeStoredPlace(double left, double top);
    std::pair<double, double> placeToStore();

    // Puts the window, at `size`, where its place is shown.
    void placeWindow(QSize size);
    // Tells Qt where the window really is, without calling that a move.
    void learnPosition(QPoint position);
    // The window moved from `from`; `byWindowSystem` for a move the window
    // system reported.
    void windowMoved(bool byWindowSystem, QPoint from);
    // Follows the screens from now on.
    void watchScreens();

private:
    QPoint storedPlaceOnDesktop() const;
    QPoint shownPosition(QSize size) const;
    void followScreens();
    void settleDrag();

    QWidget *window;
    // The stored numbers, which a save writes back as they were read until the
    // user moves the clock, and where the user wants it on the desktop
    // (shownPosition() says where it is shown meanwhile).
    double left = 50.0;
    double top = 50.0;
    QPoint intended;
    bool userMoved = false;
    bool placing = false;   // the program itself is placing the window
    QElapsedTimer placedAt; // since the program last placed it
    QElapsedTimer screensChangedAt; // since the screens last changed
    bool screensFollowScheduled = false;
    // A drag's moves not yet seen through: what the place was before the
    // first of them, and where the window stood then.
    struct DragStart {
        QPoint intended;
        bool userMoved;
        QPoint position;
    };
    std::optional<DragStart> unsettledDrag;
    const bool placedByCompositor;
};
