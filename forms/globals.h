#pragma once

class TForm1;
class TForm3;
class TForm7;

// The program's three windows, created once at start-up and reached by every
// window through these names.
extern TForm1 *Form1; // the clock
extern TForm3 *Form3; // the about box
extern TForm7 *Form7; // the settings dialog
