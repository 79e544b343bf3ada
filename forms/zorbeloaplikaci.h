#pragma once

#include <QWidget>

// The about box: the program's name and version, its makers, contact and year.
class TForm3 : public QWidget
{
    Q_OBJECT

public:
    TForm3();
};
