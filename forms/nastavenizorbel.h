#pragma once

#include "inifile.h"
#include "nastavenizorbel_choosers.h"
#include "settingsfile.h"
#include "ui_nastavenizorbel.h"

#include <QWidget>

#include <memory>

// The settings dialog: the clock's time format, date, see-through background,
// background colour and font. It is modeless, so the clock keeps running while it
// is open. OK applies the font and colours to the clock at once and hands the
// time format and date over through the settings file, which the clock re-reads
// every second.
class TForm7 : public QWidget, public Ui::TForm7
{
    Q_OBJECT

public:
    explicit TForm7(SettingsLocation settings);
    ~TForm7() override;

    std::unique_ptr<TIniFile> IniFile;
    TColorDialog ColorDialog2; // the clock label's background
    TFontDialog FontDialog1;   // the clock's font and the colour of its digits
    bool Accepted = false;     // OK is closing the dialog: keep what the choosers hold

    void FormShow();
    void Button2Click();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeOnClockScreen();
    void takeClockLook();
    void applyLookToClock();
    void writeTimeFormat(const QString &section, int index);
};
