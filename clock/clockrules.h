#pragma once

#include "colors.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The clock's arithmetic, kept apart from the window so each rule can be checked
// on its own.
namespace ClockRules {

// The time text: H:MM, with "0" before a one-digit hour when leadingZero, and
// ":SS" when showSeconds. There is no 12-hour form.
QString timeText(int hour, int minute, int second, bool leadingZero, bool showSeconds);

// The window colour, which is also the colour key, after the label's colours
// changed. White backgrounds and white digits get gray (silver where gray is
// taken); otherwise the colour stays, unless it would hide the digits or an
// opaque background, in which case the first free one of gray, silver, white
// and black is taken. Digits with an outline keep it off the key as well.
TColor keyColour(TColor current, TColor background, TColor font, bool transparent,
                 std::optional<TColor> outline = std::nullopt);

// The digits' outline: black or white, whichever stands out more from the
// digits' colour (by the contrast of their relative luminances), so digits of
// any colour stay readable on a wallpaper of any colour.
TColor outlineColour(TColor digits);

// How wide the outline is in device pixels for digits of `pixelSize` device
// pixels: one for small digits, two from 40 up, where one would be a hairline.
int outlineWidth(qreal pixelSize);
// The most outlineWidth gives: a window keeps this much room for it.
inline constexpr int WidestOutline = 2;

// The size after Page Up / Page Down (Shift: steps of 10). The bounds are tested
// before the step: down works from above 2 and up from below 600, so Shift + Page
// Down from 3 gives -7 and Shift + Page Up from 599 gives 609. A size of 0 or less
// is a small face (see TimeLabel::setFontSize).
int fontSizeAfterKey(int size, int qtKey, bool shift);
inline constexpr int SmallestFontSize = -7; // Shift + Page Down from 3
inline constexpr int LargestFontSize = 609; // Shift + Page Up from 599

// The point size a stored size is shown at: itself from 1 up; a size of 0 or
// less names a face by its character height, as Windows fonts do, |size| points
// high and at least 1.
int shownPointSize(int size);

// Window position from a stored percentage of the screen's extent: the product is
// taken to single precision and truncated toward zero.
int positionFromPercent(int screenExtent, double percent);

// The stored percentage for a window position, held in single precision.
float percentFromPosition(int position, int screenExtent);

// A stored place as a position on the desktop: the percentages are of the
// primary screen's size and measured from its top-left corner, the origin of
// the coordinates the settings file has always used.
QPoint placeFromPercent(const QRect &primary, double left, double top);

// Where a window the user placed at `intended` is shown: there while any of it
// lies on one of `screens`; else, its monitor gone or a stored place from a
// larger desk, with its top-left at the middle of `primary`. Where it was
// placed stays the user's place for the day the monitor is back.
QPoint shownPosition(QPoint intended, QSize size, const QList<QRect> &screens, const QRect &primary);

// Whether a window still stands where a stored position placed it. On a screen
// scaled by a fraction every position is rounded to whole device pixels and back,
// so there a window that did not move may come back one pixel off.
bool isWherePlaced(QPoint position, QPoint placed, qreal devicePixelRatio);

// Whose a move of the clock window is. The program's own placing is the
// program's. A move the window system reports (as opposed to the drag's own
// moves) within AnswerMs of the program's placement answers that placement
// (openbox pushes a clock that grew past the screen's edge back inside); one
// within ScreensAnswerMs of a screen change is the window manager's answer to
// the change (a monitor unplugged), racing the program's own placement, and
// slow on a busy machine. Neither is the user's, so neither is stored; the
// second is undone. Any other move is the user's. A duration is empty when
// that event never happened.
enum class MoveOwner { Program, User, PlacementAnswer, ScreensAnswer };
inline constexpr qint64 AnswerMs = 1000;
inline constexpr qint64 ScreensAnswerMs = 5000;
MoveOwner whoseMove(bool programPlacing, bool byWindowSystem, std::optional<qint64> msSincePlaced,
                    std::optional<qint64> msSinceScreensChanged);

// Where a drag left the window. The drag's moves are only requests, which a
// window manager may refuse (weston keeps an X11 window where it mapped it) or
// answer with another place; `actual` is where the window system says the
// window is, `requested` where the drag last asked for, `before` where the
// window stood when the drag began. The user's new place: the request when the
// window is there, else where it is; none when it still stands where it stood,
// as then the drag moved nothing.
std::optional<QPoint> placeAfterDrag(QPoint actual, QPoint requested, QPoint before, qreal devicePixelRatio);

// The tick runs at each second boundary. Returns the wait in ms from `now` to the
// last whole millisecond before the next one (at least 1 ms): a timer waits in
// whole milliseconds rounded up and then some, so it lands just after the
// boundary; aimed at the boundary itself it lands one to two milliseconds late.
// Should it come early, the tick waits for the boundary (isEarlyTick).
int msToNextTick(const QDateTime &now);

// A tick that fires before the boundary it was meant for (a timer a little early)
// must not show the same second twice: it waits for the boundary instead.
bool isEarlyTick(const QDateTime &now, qint64 shownSecond);

} // namespace ClockRules
