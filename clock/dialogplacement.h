#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the dialogs open, in desktop coordinates. The clock stays above every
// window, so a dialog must open on the clock's screen and wholly on it, or part
// of it may lie under the clock or beyond the screen's edge.
namespace DialogPlacement {

// The settings dialog's frame as designed: its place from the screen's top-left.
inline constexpr QPoint SettingsPosition {416, 235};

// The frame's top-left for a window designed at `designed` from the top-left of
// `screen`: kept there when the frame lies wholly inside `available`, else moved
// the least that brings it inside, to its top-left corner when it is larger.
QPoint atDesign(QPoint designed, QSize frame, const QRect &screen, const QRect &available);

// The frame's top-left that centres it on `available`, kept inside as above.
QPoint centred(QSize frame, const QRect &available);

} // namespace DialogPlacement
