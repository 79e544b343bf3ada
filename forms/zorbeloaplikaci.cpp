#include "forms/zorbeloaplikaci.h"

TForm3::TForm3()
{
    setWindowTitle(QStringLiteral("O aplikaci"));
}
