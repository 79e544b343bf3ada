// Where the clock stands. The user puts it there (a drag, or the window
// manager's own move); the program only ever places it where the user put it,
// or, while that lies on no screen, in the middle of the primary one. Each
// request names the position as well as the size: Qt's idea of where the window
// is can be stale after the window manager placed it, and a resize would send
// that stale position along (0,0, the top-left corner).
#include "xzorbel.h"

#include "clockrules.h"
#include "platform.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// How long the window manager may take to answer a request of the program's
// with a move of its own (openbox pushes a clock that grew past the screen's
// edge back inside): such a move is not the user's.
constexpr qint64 answerMs = 1000;
// How long the window manager may take to push the clock into view when the
// screens change (a monitor unplugged): its own answer to the change, racing
// the program's placement, and slow on a busy machine.
constexpr qint64 screensAnswerMs = 5000;

QRect primaryGeometry()
{
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

void TForm1::takeStoredPlace(double left, double top)
{
    place.left = left;
    place.top = top;
    place.intended = storedPlaceOnDesktop();
}

// Until the user moves the clock, the numbers stay as they were read: taken
// back from its pixels they could differ (a scaled screen's size is rounded),
// and where the window manager or a missing monitor put it is not the user's.
std::pair<double, double> TForm1::placeToStore()
{
    // A hidden window hears of no move until it is shown.
    if (!isVisible() && !ClockRules::IsWherePlaced(pos(), shownPosition(size()), devicePixelRatio())) {
        place.intended = pos();
        place.userMoved = true;
    }
    if (!place.userMoved)
        return {place.left, place.top};
    const QRect primary = primaryGeometry();
    return {ClockRules::PercentFromPosition(place.intended.x() - primary.x(), primary.width()),
            ClockRules::PercentFromPosition(place.intended.y() - primary.y(), primary.height())};
}

QPoint TForm1::storedPlaceOnDesktop() const
{
    return ClockRules::PlaceFromPercent(primaryGeometry(), place.left, place.top);
}

QPoint TForm1::shownPosition(QSize size) const
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    return ClockRules::ShownPosition(place.intended, size, screens, primaryGeometry());
}

void TForm1::placeWindow(QSize size)
{
    placing = true;
    placedAt.start();
    setGeometry(QRect(shownPosition(size), size));
    placing = false;
}

// A move the program did not ask for is the user's: the drag (which moves the
// window itself) or the window manager's move. One that leaves the clock where
// it is shown, or that answers the program's own request, is not.
void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Where the compositor places the window, Qt's idea of its place is made up.
    if (placing || placedByCompositor)
        return;
    QPoint now = pos();
    if (event->spontaneous()) {
        if (placedAt.isValid() && placedAt.elapsed() < answerMs)
            return;
        if (screensChangedAt.isValid() && screensChangedAt.elapsed() < screensAnswerMs) {
            // Where the window manager put it may be where the program's own
            // placement was meant to undo; it goes where it belongs.
            QTimer::singleShot(0, this, [this] { placeWindow(size()); });
            return;
        }
        now = Platform::screenPosition(this);
    }
    if (ClockRules::IsWherePlaced(now, shownPosition(size()), devicePixelRatio()))
        return;
    place.intended = now;
    place.userMoved = true;
}

void TForm1::watchScreens()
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
void TForm1::followScreens()
{
    if (!place.userMoved)
        place.intended = storedPlaceOnDesktop();
    placeWindow(size());
}
