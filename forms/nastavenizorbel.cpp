#include "nastavenizorbel.h"

#include "clockkeys.h"
#include "dialogplacement.h"
#include "exceptiondisplay.h"
#include "globals.h"
#include "overclock.h"
#include "palette.h"
#include "settingsfile.h"
#include "xzorbel.h"

#include <QApplication>
#include <QCloseEvent>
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
    return FromQColor(QApplication::palette().color(QPalette::Button));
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

// The style is the four flags; the weight is either bold or not.
void copyStyle(const QFont &from, QFont &to)
{
    to.setBold(from.bold());
    to.setItalic(from.italic());
    to.setUnderline(from.underline());
    to.setStrikeOut(from.strikeOut());
}

} // namespace

TForm7::TForm7(SettingsLocation settings)
    // A dialog, so that it can be transient for the clock and kept above it; with
    // the title, menu, minimise, maximise and close buttons of an ordinary sizeable
    // window (one explicit button hint drops the others). Closing it is "Storno".
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      IniFile(std::make_unique<TIniFile>(std::move(settings.file), std::move(settings.seed))),
      ColorDialog2(buttonFace()),
      FontDialog1(designFont())
{
    setupUi(this);
    setFont(designFont());
    SetPaletteColour(this, QPalette::Window, ToQColor(clSkyBlue));
    // The sky blue frames the tab control; the controls on it keep the usual colour.
    SetPaletteColour(TabControl1, QPalette::Window, QApplication::palette().color(QPalette::Window));
    Label2->adjustSize();
    // The format box is first in the tab order and has the keyboard when the dialog
    // opens; the tab strip of the single tab is no stop at all.
    TabControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    ComboBox1->setFocus();

    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn2Click(); }); });
}

TForm7::~TForm7() = default;

void TForm7::FormShow()
{
    FontDialog1.Font.setPointSize(Form1->Label1->font().pointSize());
    // A "format" that is no number stops the preparation here, with nothing
    // selected: OK then stores the choice of none, not a choice of an earlier
    // opening.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(StrToInt(Form1->Label3));
    takeClockLook();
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
    applyLookToClock();
    const int index = ComboBox1->currentIndex();
    writeTimeFormat(section, index);
    Form1->Label3 = QString::number(index);
    Accepted = true;
    Key::Date.write(*IniFile, section, CheckBox3->isChecked());
    Form1->ApplyColourKey();
    Form1->FitToLabel();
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
        CheckBox1->setChecked(Form1->Label1->isTransparent());
    }
    Accepted = false;
}

void TForm7::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored by the window manager is not a new opening.
    if (event->spontaneous())
        return;
    KeepAboveClock(this);
    Guarded([this] { FormShow(); });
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
    const QScreen *screen = ClockScreen();
    move(DialogPlacement::AtDesign(DialogPlacement::SettingsPosition, FrameSize(this),
                                   screen->geometry(), screen->availableGeometry()));
}

void TForm7::closeEvent(QCloseEvent *event)
{
    Guarded([this] { FormClose(); });
    event->accept();
}

// The choosers start from what the clock shows.
void TForm7::takeClockLook()
{
    const TimeLabel *label = Form1->Label1;
    FontDialog1.Font.setPointSize(label->font().pointSize());
    copyStyle(label->font(), FontDialog1.Font);
    ColorDialog2.Color = label->color();
    FontDialog1.Color = label->fontColor();
    FontDialog1.Font.setFamily(label->font().family());
}

// Only the face, the style, the size and the colours change; the clock's own
// font settings (fixed pitch) stay.
void TForm7::applyLookToClock()
{
    TimeLabel *label = Form1->Label1;
    label->setColor(ColorDialog2.Color);
    label->setTransparent(CheckBox1->isChecked());
    QFont font = label->font();
    font.setFamily(FontDialog1.Font.family());
    copyStyle(FontDialog1.Font, font);
    label->setFontColor(FontDialog1.Color);
    font.setPointSize(FontDialog1.Font.pointSize());
    label->setFont(font);
}

// 0 "02:34:56", 1 "2:34:56", 2 "02:34", 3 "2:34"; with nothing chosen (-1) the
// hour gets two digits and there are no seconds.
void TForm7::writeTimeFormat(const QString &section, int index)
{
    Key::Seconds.write(*IniFile, section, index == 0 || index == 1);
    Key::LeadingZero.write(*IniFile, section, !(index == 1 || index == 3));
}
