#pragma once

#include <QSize>

class QScreen;
class QWidget;

// The clock stays above every window. Its dialogs open on its screen and are
// kept above it by the window manager, which stacks a window over the one it is
// transient for.

// The screen the clock is on.
QScreen *clockScreen();

// Makes `dialog`, whose native window exists, transient for the clock; a dialog
// of its own (a chooser) is then above the clock too.
void keepAboveClock(QWidget *dialog);

// The size of a window with its frame. Before the window manager first frames it
// the frame is unknown; one like the settings dialog's designed frame stands in.
QSize framedSize(const QWidget *window);
