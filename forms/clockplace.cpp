// Each request names the position as well as the size: Qt's idea of where the
// window is can be stale after the window manager placed it, and a resize
// would send that stale position along (0,0, the top-left corner).
#include "clockplace.h"

#include "clockrules.h"
#include "windowposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

QRect primaryGeometry()
{
    return QGuiApplication::primaryScreen()->geometry();
}

std::optional<qint64> elapsed(const QElapsedTimer &timer)
{
    return timer.isValid() ? std::optional(timer.elapsed()) : std::nullopt;
}

} // namespace

ClockPlace::ClockPlace(QWidget *window, bool placedByCompositor)
    : window(window), placedByCompositor(placedByCompositor)
{
}

void ClockPlace::takeStoredPlace(double storedLeft, double storedTop)
{
    left = storedLeft;
    top = storedTop;
    intended = storedPlaceOnDesktop();
}

// Until the user moves the clock, the numbers stay as they were read: taken
// back from its pixels they could differ (a scaled screen's size is rounded),
// and where the window manager or a missing monitor put it is not the user's.
std::pair<double, double> ClockPlace::placeToStore()
{
    settleDrag();
    // A hidden window hears of no move until it is shown.
    if (!window->isVisible()
        && !ClockRules::isWherePlaced(window->pos(), shownPosition(window->size()), window->devicePixelRatio())) {
        intended = window->pos();
        userMoved = true;
    }
    if (!userMoved)
        return {left, top};
    const QRect primary = primaryGeometry();
    return {ClockRules::percentFromPosition(intended.x() - primary.x(), primary.width()),
            ClockRules::percentFromPosition(intended.y() - primary.y(), primary.height())};
}

QPoint ClockPlace::storedPlaceOnDesktop() const
{
    return ClockRules::placeFromPercent(primaryGeometry(), left, top);
}

QPoint ClockPlace::shownPosition(QSize size) const
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    return ClockRules::shownPosition(intended, size, screens, primaryGeometry());
}

void ClockPlace::placeWindow(QSize size)
{
    placing = true;
    placedAt.start();
    window->setGeometry(QRect(shownPosition(size), size));
    placing = false;
}

void ClockPlace::learnPosition(QPoint position)
{
    placing = true;
    window->move(position);
    placing = false;
}

// A move that leaves the clock where it is shown is not the user's either.
void ClockPlace::windowMoved(bool byWindowSystem, QPoint from)
{
    // Where the compositor places the window, Qt's idea of its place is made up.
    if (placedByCompositor)
        return;
    QPoint now = window->pos();
    switch (ClockRules::whoseMove(placing, byWindowSystem, elapsed(placedAt), elapsed(screensChangedAt))) {
    case ClockRules::MoveOwner::Program:
    case ClockRules::MoveOwner::PlacementAnswer:
        return;
    case ClockRules::MoveOwner::ScreensAnswer:
        // Where the window manager put it may be where the program's own
        // placement was meant to undo; it goes where it belongs.
        QTimer::singleShot(0, this, [this] { placeWindow(window->size()); });
        return;
    case ClockRules::MoveOwner::User:
        if (byWindowSystem)
            now = Platform::screenPosition(window);
        break;
    }
    const QPoint shown = shownPosition(window->size());
    if (ClockRules::isWherePlaced(now, shown, window->devicePixelRatio()))
        return;
    // Where it stood, which the press learnt: a tiling window manager may
    // keep it elsewhere than where the program placed it.
    if (!byWindowSystem && !unsettledDrag)
        unsettledDrag = DragStart{intended, userMoved, from};
    intended = now;
    userMoved = true;
}

// The drag moved the window by asking the window system, which may have said
// no: what is stored is where the window really went.
void ClockPlace::settleDrag()
{
    if (!unsettledDrag || !window->isVisible())
        return;
    const DragStart start = *std::exchange(unsettledDrag, std::nullopt);
    const QPoint actual = Platform::screenPosition(window);
    const std::optional<QPoint> place =
        ClockRules::placeAfterDrag(actual, intended, start.position, window->devicePixelRatio());
    if (place) {
        intended = *place;
    } else {
        intended = start.intended;
        userMoved = start.userMoved;
    }
    // Qt still believes in the refused moves.
    if (!ClockRules::isWherePlaced(actual, window->pos(), window->devicePixelRatio()))
        learnPosition(actual);
}

void ClockPlace::watchScreens()
{
    const auto follow = [this] {
        screensChangedAt.start();
        // Once the change is complete: a screen being removed is still listed.
        if (std::exchange(screensFollowScheduled, true))
            return;
        QTimer::singleShot(0, this, [this] {
            screensFollowScheduled = false;
            followScreens();
        });
    };
    const auto watch = [this, follow](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, follow);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [watch, follow](QScreen *screen) {
        watch(screen);
        follow();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, follow);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, follow);
}

// Screens came, went or changed size or scale: the clock goes where its place
// now lies, which for a place the user never changed is measured anew from the
// primary screen.
void ClockPlace::followScreens()
{
    if (!userMoved)
        intended = storedPlaceOnDesktop();
    placeWindow(window->size());
}
