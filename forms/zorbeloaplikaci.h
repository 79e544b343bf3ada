#pragma once

#include "ui_zorbeloaplikaci.h"

#include <QDialog>

// The about box: the program's name and version, its makers, contact and year.
// Modeless and of fixed size; it hides on OK and comes back centred on the
// clock's screen.
class TForm3 : public QDialog, public Ui::TForm3
{
    Q_OBJECT

public:
    TForm3();

    void BitBtn1Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
};
