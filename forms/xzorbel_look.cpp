// The clock's look and options, as the settings dialog takes and gives them.
#include "xzorbel.h"

#include "focusonmap.h"
#include "fullscreenwatch.h"
#include "layershell.h"
#include "seethroughface.h"

#include <utility>

ClockLook TForm1::look() const
{
    return {Label1->font(), Label1->color(), Label1->fontColor(), Label1->isTransparent(), Label3, ShowDate,
            face->isMouseThrough(), positionLocked, fullScreenWatch != nullptr, Label1->hasOutline()};
}

// Only the face, the style, the size and the colours change; the clock's own
// font settings (fixed pitch) stay. The window then fits its new label and key.
void TForm1::setLook(const ClockLook &look)
{
    Label1->setColor(look.background);
    Label1->setTransparent(look.seeThrough);
    QFont font = Label1->font();
    font.setFamily(look.font.family());
    CopyStyle(look.font, font);
    Label1->setFontColor(look.digits);
    Label1->setOutline(look.outline);
    font.setPointSize(look.font.pointSize());
    Label1->setFont(font);
    Label3 = look.format;
    positionLocked = look.lockPosition;
    setMouseThrough(look.mouseThrough);
    setHideOverFullScreen(look.hideOverFullScreen);
    ApplyColourKey();
    FitToLabel();
}

// A clock that takes no clicks carries its menu in the tray, where the desktop
// has one; "zorbel --settings" is the way back everywhere.
void TForm1::setMouseThrough(bool on)
{
    face->setMouseThrough(on);
    showTrayIcon(on);
}

// The watch follows the active window only while the option is on: without it
// the clock hears of no other window at all.
void TForm1::setHideOverFullScreen(bool on)
{
    // A layer surface steps under full-screen windows by its layer.
    if (layerShell)
        layerShell->setCoveredByFullScreen(on);
    if (on && !fullScreenWatch) {
        fullScreenWatch = new Platform::FullScreenWatch(this);
        connect(fullScreenWatch, &Platform::FullScreenWatch::changed, this, &TForm1::followFullScreen);
    } else if (!on) {
        delete std::exchange(fullScreenWatch, nullptr);
    }
    followFullScreen();
}

// Hidden while the active window fills the clock's monitor in full screen (a
// film, a game, a presentation); back when it leaves full screen, closes or
// loses the focus. Shown again, the clock does not take the focus.
void TForm1::followFullScreen()
{
    const bool covered = fullScreenWatch && fullScreenWatch->fullScreenArea().contains(geometry().center());
    if (covered == hiddenForFullScreen)
        return;
    hiddenForFullScreen = covered;
    if (!covered)
        inputRefusedForShow = Platform::refuseFocusOnMap(this);
    QWidget::setVisible(!covered);
}

// A clock started while a full-screen window covers its monitor waits hidden.
void TForm1::setVisible(bool visible)
{
    QWidget::setVisible(visible && !hiddenForFullScreen);
}
