// The clock's look, as the settings dialog takes and gives it.
#include "xzorbel.h"

#include "seethroughface.h"

ClockLook TForm1::look() const
{
    return {Label1->font(), Label1->color(), Label1->fontColor(), Label1->isTransparent(), Label3, ShowDate,
            mouseThrough, positionLocked};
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
    font.setPointSize(look.font.pointSize());
    Label1->setFont(font);
    Label3 = look.format;
    positionLocked = look.lockPosition;
    setMouseThrough(look.mouseThrough);
    ApplyColourKey();
    FitToLabel();
}

void TForm1::setMouseThrough(bool on)
{
    mouseThrough = on;
    face->setMouseThrough(on);
}
