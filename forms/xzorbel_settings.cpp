// The clock window's load at start-up and its one save procedure: the user's
// section as one value (StoredClock), shown by the window and taken from it.
#include "xzorbel.h"

#include "behaviouroptions.h"
#include "inifile.h"
#include "settingsfile.h"
#include "storedclock.h"

void TForm1::FormCreate()
{
    Dragging = false;
    showStored(StoredClock::read(IniFile->Snapshot(), UserSection()));
    const QDateTime t = now();
    Label1->setCaption(Caption(t));
    shownSecond = t.toSecsSinceEpoch();
    ApplyColourKey();
    FitToLabel();
    // Shown where it is on a screen: a place saved with a larger or a second
    // monitor that is gone would leave the clock where nobody can see or reach it.
    place.placeWindow(this->size());
}

void TForm1::SaveSettings()
{
    // One write of every key: a save that fails or is killed leaves the section
    // as it was, and another clock saving at the same moment cannot mix its
    // position with this one's.
    IniWrites save;
    toStore().write(save, IniFile->Snapshot(), UserSection());
    IniFile->Write(save);
    emit Saved();
}

void TForm1::showStored(const StoredClock &stored)
{
    Label1->setFontSize(stored.fontSize);
    ShowSeconds = stored.showSeconds;
    LeadingZero = stored.leadingZero;
    Label1->setBackgroundColor(stored.background);
    Label1->setFontColor(stored.digits);
    QFont font = Label1->font();
    font.setFamily(stored.fontName);
    stored.style.applyTo(font);
    Label1->setFont(font);
    Label1->setTransparent(stored.seeThrough);
    Label3 = stored.format;
    ShowDate = stored.showDate;
    place.takeStoredPlace(stored.left, stored.top);
    options->apply(stored.behaviour);
    Label1->setOutline(stored.outline);
}

StoredClock TForm1::toStore()
{
    const QFont font = Label1->font();
    const auto [left, top] = place.placeToStore();
    return {Label1->fontSize(), ShowSeconds, LeadingZero, Label1->backgroundColor(), Label1->fontColor(), font.family(),
            Label1->isTransparent(), Label3, ShowDate, left, top, FontStyle::of(font), options->current(),
            Label1->hasOutline()};
}
