#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm3;
}

// The about box: the program's name and version, its makers, contact and year.
// Modeless and of fixed size; it hides on OK and comes back centred on the
// clock's screen.
class TForm3 : public QDialog
{
    Q_OBJECT

public:
    TForm3();
    ~TForm3() override;

    std::unique_ptr<Ui::TForm3> ui; // the designed controls, by their design names

    void BitBtn1Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
};
