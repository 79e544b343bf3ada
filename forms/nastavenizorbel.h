#pragma once

#include "clockbehaviour.h"
#include "clocklook.h"
#include "inifile.h"
#include "nastavenizorbel_choosers.h"
#include "settingsfile.h"

#include <QWidget>

#include <array>
#include <memory>
#include <utility>

class QCheckBox;

namespace Ui {
class TForm7;
}

// The settings dialog: the clock's time format, date, see-through background,
// background colour and font. It is modeless, so the clock keeps running while it
// is open. It talks to the clock through the clock's look and behaviour alone:
// it takes them on opening, and on OK hands the chosen ones back (they apply at
// once) and stores the time format's switches and the date in the settings
// file, which the clock re-reads every second.
class TForm7 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm7(SettingsLocation settings);
    ~TForm7() override;

    std::unique_ptr<Ui::TForm7> ui; // the designed controls, by their design names
    std::unique_ptr<TIniFile> IniFile;
    TColorDialog ColorDialog2; // the clock label's background
    TFontDialog FontDialog1;   // the clock's font and the colour of its digits
    bool Accepted = false;     // OK is closing the dialog: keep what the choosers hold

    // The clock's look and behaviour as the dialog opens; its check boxes show
    // them at once.
    void TakeLook(const ClockLook &look, const ClockBehaviour &behaviour);

    void FormShow();
    void Button2Click();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

    void setVisible(bool visible) override;

signals:
    // OK: the look and the behaviour the clock is to have now.
    void LookChosen(const ClockLook &look, const ClockBehaviour &behaviour);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeOnClockScreen();
    void takeClockLook();
    ClockLook chosenLook() const;
    ClockBehaviour chosenBehaviour() const;
    int chosenFormat() const;
    void showBehaviour();
    // Each behaviour option's box in the group "Chování".
    std::array<std::pair<QCheckBox *, bool ClockBehaviour::*>, 3> behaviourBoxes() const;
    void applyStartAtLogin();
    void writeTimeFormat(const QString &section, int index);

    ClockLook clockLook; // the clock's, as last taken
    ClockBehaviour clockBehaviour; // and its behaviour
};
