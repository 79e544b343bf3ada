#pragma once

class QWidget;
class TForm1;
class TForm3;
class TForm7;

// The program's three windows, reached by every window through these names. The
// clock is created at start-up; each dialog the first time it is opened (most
// runs never open one), and is null until then.
extern TForm1 *Form1; // the clock
extern TForm3 *Form3; // the about box
extern TForm7 *Form7; // the settings dialog

// The clock as a window, for what only stands beside it (dialogs kept above it,
// messages on its screen); null before it is created.
QWidget *ClockWindow();
