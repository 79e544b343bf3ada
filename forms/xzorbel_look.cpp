// The clock's look and behaviour, as the settings dialog takes and gives them.
#include "xzorbel.h"

#include "behaviouroptions.h"

ClockLook TForm1::look() const
{
    return {Label1->font(), Label1->backgroundColor(), Label1->fontColor(), Label1->isTransparent(), Label3, ShowDate,
            Label1->hasOutline()};
}

ClockBehaviour TForm1::behaviour() const
{
    return options->current();
}

// Only the face, the style, the size and the colours change; the clock's own
// font settings (fixed pitch) stay. The window then fits its new label and key.
void TForm1::takeChosen(const ClockLook &look, const ClockBehaviour &behaviour)
{
    Label1->setBackgroundColor(look.background);
    Label1->setTransparent(look.seeThrough);
    QFont font = Label1->font();
    font.setFamily(look.font.family());
    copyStyle(look.font, font);
    Label1->setFontColor(look.digits);
    Label1->setOutline(look.outline);
    font.setPointSize(look.font.pointSize());
    Label1->setFont(font);
    Label3 = look.format;
    options->apply(behaviour);
    ApplyColourKey();
    FitToLabel();
}

// A clock started while a full-screen window covers its monitor waits hidden.
void TForm1::setVisible(bool visible)
{
    QWidget::setVisible(visible && !options->hidesClock());
}
