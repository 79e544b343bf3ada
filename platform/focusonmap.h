#pragma once

class QWidget;

namespace Platform {

// For a window about to be shown again without activation, where the window
// manager would give it the focus as it maps it whatever its user time says
// (fluxbox, icewm): the window takes no input until takeInputAgain(), which
// the caller calls once it is on the screen. True when it did so.
bool refuseFocusOnMap(QWidget *window);
void takeInputAgain(QWidget *window);

} // namespace Platform
