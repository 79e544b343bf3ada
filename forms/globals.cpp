/*
 * Holds the window pointers; converting Form1 to QWidget needs TForm1 complete.
 */
#include "globals.h"

#include "xzorbel.h"

TForm1 *Form1 = nullptr;
TForm3 *Form3 = nullptr;
TForm7 *Form7 = nullptr;

QWidget *ClockWindow()
{
    return Form1;
}
