#include "nastavenizorbel.h"

#include "autostart.h"
#include "clockkeys.h"
#include "dialogplacement.h"
#include "exceptiondisplay.h"
#include "dialogstacking.h"
#include "palette.h"
#include "settingsfile.h"
#include "ui_nastavenizorbel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>

namespace {

QFont designFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// The colour chooser's first colour, before the dialog is ever prepared: the
// colour of a plain button.
TColor buttonFace()
{
    return fromQColor(QApplication::palette().color(QPalette::Button));
}

// The format index is kept as text; a hand-edited one may be no number at all.
int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

TForm7::TForm7(SettingsLocation settings)
    // A dialog, so that it can be transient for the clock and kept above it; with
    // the title, menu, minimise, maximise and close buttons of an ordinary sizeable
    // window (one explicit button hint drops the others). Closing it is "Storno".
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm7>()),
      IniFile(std::make_unique<TIniFile>(std::move(settings.file), std::move(settings.seed))),
      ColorDialog2(buttonFace()),
      FontDialog1(designFont())
{
    ui->setupUi(this);
    setFont(designFont());
    setPaletteColour(this, QPalette::Window, toQColor(clSkyBlue));
    // The sky blue frames the tab control; the controls on it keep the usual colour.
    setPaletteColour(ui->TabControl1, QPalette::Window, QApplication::palette().color(QPalette::Window));
    ui->Label2->adjustSize();
    // The format box is first in the tab order and has the keyboard when the dialog
    // opens; the tab strip of the single tab is no stop at all.
    ui->TabControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    ui->ComboBox1->setFocus();
    // What the user types stays as typed: "2:34" is the fourth choice, not the
    // second one completed inline.
    ui->ComboBox1->setCompleter(nullptr);
    // OK is the button Enter clicks when no other button has the focus.
    ui->BitBtn1->setDefault(true);

    connect(ui->Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn2Click(); }); });
}

TForm7::~TForm7() = default;

void TForm7::TakeLook(const ClockLook &look, const ClockBehaviour &behaviour)
{
    clockLook = look;
    clockBehaviour = behaviour;
    ui->CheckBox3->setChecked(look.showDate);
    ui->CheckBox1->setChecked(look.seeThrough);
    showBehaviour();
}

void TForm7::FormShow()
{
    FontDialog1.Font.setPointSize(clockLook.font.pointSize());
    // A "format" that is no number stops the preparation here, with nothing
    // selected: OK then stores the choice of none, not a choice of an earlier
    // opening.
    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox1->setCurrentIndex(StrToInt(clockLook.format));
    takeClockLook();
}

// The choice whose text the box shows; a text typed that matches none is no
// choice, whichever item was selected before it was typed.
int TForm7::chosenFormat() const
{
    return ui->ComboBox1->findText(ui->ComboBox1->currentText(), Qt::MatchExactly);
}

// As in every dialog of the desktop: Enter clicks the button that has the
// focus, or OK; Escape is "Storno". An open list or chooser takes its own keys
// before they come here.
void TForm7::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()))
            focused->click();
        else
            ui->BitBtn1->click();
        return;
    case Qt::Key_Escape:
        ui->BitBtn2->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm7::Button2Click()
{
    ColorDialog2.Execute(this);
}

void TForm7::Button3Click()
{
    FontDialog1.Execute(this);
}

void TForm7::BitBtn1Click()
{
    const QString section = UserSection();
    ClockLook chosen = chosenLook();
    const ClockBehaviour behaviour = chosenBehaviour();
    const int index = chosenFormat();
    try {
        writeTimeFormat(section, index);
    } catch (...) {
        // The clock takes the chosen look all the same; its format stays the one
        // it shows, as the file still says.
        emit LookChosen(chosen, behaviour);
        throw;
    }
    chosen.format = QString::number(index);
    emit LookChosen(chosen, behaviour);
    Accepted = true;
    Key::Date.write(*IniFile, section, ui->CheckBox3->isChecked());
    applyStartAtLogin();
    close();
}

void TForm7::BitBtn2Click()
{
    close();
}

void TForm7::FormClose()
{
    // Without OK, what was picked is dropped: the next opening starts from the clock.
    if (!Accepted) {
        takeClockLook();
        ui->CheckBox1->setChecked(clockLook.seeThrough);
        showBehaviour();
    }
    Accepted = false;
}

void TForm7::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored by the window manager is not a new opening.
    if (event->spontaneous())
        return;
    keepAboveClock(this);
    guarded([this] { FormShow(); });
}

void TForm7::setVisible(bool visible)
{
    // Placed before the native window exists, when a position is still taken as
    // the frame's, the way the design gives it.
    if (visible && !isVisible())
        placeOnClockScreen();
    QWidget::setVisible(visible);
}

// Each opening is on the clock's screen, where the clock could cover the dialog.
void TForm7::placeOnClockScreen()
{
    const QScreen *screen = clockScreen();
    move(DialogPlacement::atDesign(DialogPlacement::SettingsPosition, framedSize(this),
                                   screen->geometry(), screen->availableGeometry()));
}

void TForm7::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(); });
    event->accept();
}

// The choosers start from what the clock shows.
void TForm7::takeClockLook()
{
    FontDialog1.Font.setPointSize(clockLook.font.pointSize());
    copyStyle(clockLook.font, FontDialog1.Font);
    ColorDialog2.Color = clockLook.background;
    FontDialog1.Color = clockLook.digits;
    FontDialog1.Font.setFamily(clockLook.font.family());
}

// What the choosers and the check boxes hold; the format stays the clock's
// until it is stored.
ClockLook TForm7::chosenLook() const
{
    ClockLook look = clockLook;
    look.font = FontDialog1.Font;
    look.background = ColorDialog2.Color;
    look.digits = FontDialog1.Color;
    look.seeThrough = ui->CheckBox1->isChecked();
    look.showDate = ui->CheckBox3->isChecked();
    look.outline = ui->OutlineBox->isChecked();
    return look;
}

ClockBehaviour TForm7::chosenBehaviour() const
{
    ClockBehaviour behaviour;
    for (const auto &[box, option] : behaviourBoxes())
        behaviour.*option = box->isChecked();
    return behaviour;
}

std::array<std::pair<QCheckBox *, bool ClockBehaviour::*>, 3> TForm7::behaviourBoxes() const
{
    return {{{ui->MouseThroughBox, &ClockBehaviour::mouseThrough},
             {ui->LockPositionBox, &ClockBehaviour::lockPosition},
             {ui->HideOverFullScreenBox, &ClockBehaviour::hideOverFullScreen}}};
}

// The group "Chování" shows the clock's options as they are.
void TForm7::showBehaviour()
{
    for (const auto &[box, option] : behaviourBoxes())
        box->setChecked(clockBehaviour.*option);
    ui->OutlineBox->setChecked(clockLook.outline);
    // The autostart entry is the setting: the box says whether it starts this program.
    ui->StartAtLoginBox->setChecked(Platform::startsAtLogin(QCoreApplication::applicationFilePath()));
}

// Creates or removes the autostart entry for this very program, which finds the
// same settings file when the session starts it.
void TForm7::applyStartAtLogin()
{
    const QString executable = QCoreApplication::applicationFilePath();
    const bool on = ui->StartAtLoginBox->isChecked();
    if (on == Platform::startsAtLogin(executable))
        return;
    const QString problem = Platform::setStartsAtLogin(on, executable);
    if (!problem.isEmpty())
        throw Exception(problem);
}

// 0 "02:34:56", 1 "2:34:56", 2 "02:34", 3 "2:34"; with nothing chosen (-1) the
// hour gets two digits and there are no seconds.
void TForm7::writeTimeFormat(const QString &section, int index)
{
    Key::Seconds.write(*IniFile, section, index == 0 || index == 1);
    Key::LeadingZero.write(*IniFile, section, !(index == 1 || index == 3));
}
