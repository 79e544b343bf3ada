// The clock window's load at start-up and its one save procedure.
#include "xzorbel.h"

#include "clockkeys.h"
#include "clockrules.h"
#include "inifile.h"
#include "seethroughface.h"
#include "settingsfile.h"


void TForm1::FormCreate()
{
    Dragging = false;
    const QString section = UserSection();
    const IniSnapshot ini = IniFile->Snapshot();

    int size = Key::FontSize.read(ini, section);
    // The keys reach -7 to 609. Beyond them only a hand edit puts a size, and
    // thousands of points make a window of tens of thousands of pixels that
    // costs half a gigabyte to shape every second.
    if (size < ClockRules::SmallestFontSize || size > ClockRules::LargestFontSize)
        size = Key::FontSize.def;
    Label1->setFontSize(size);
    ShowSeconds = Key::SecondsAtStart.read(ini, section);
    LeadingZero = Key::LeadingZero.read(ini, section);
    Label1->setColor(Key::BackgroundColour.read(ini, section));
    Label1->setFontColor(Key::FontColour.read(ini, section));
    QFont font = Label1->font();
    font.setFamily(Key::FontName.read(ini, section));
    Label1->setFont(font);
    Label1->setTransparent(Key::Transparent.read(ini, section));
    Label3 = Key::Format.read(ini, section);
    ShowDate = Key::Date.read(ini, section);

    place.takeStoredPlace(Key::Left.read(ini, section), Key::Top.read(ini, section));
    positionLocked = Key::LockPosition.read(ini, section);
    setMouseThrough(Key::MouseThrough.read(ini, section));
    setHideOverFullScreen(Key::HideOverFullScreen.read(ini, section));
    Label1->setOutline(Key::Outline.read(ini, section));

    const bool bold = Key::Bold.read(ini, section).on;
    const bool italic = Key::Italic.read(ini, section).on;
    const bool underline = Key::Underline.read(ini, section).on;
    const bool strikeOut = Key::StrikeOut.read(ini, section).on;
    // No style at all leaves the designed bold face.
    if (bold || italic || underline || strikeOut) {
        font = Label1->font();
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setStrikeOut(strikeOut);
        Label1->setFont(font);
    }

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
    const QString section = UserSection();
    const QFont font = Label1->font();
    // One write of every key: a save that fails or is killed leaves the section
    // as it was, and another clock saving at the same moment cannot mix its
    // position with this one's.
    IniWrites save;
    Key::FontSize.write(save, section, Label1->fontSize());
    Key::SecondsAtStart.write(save, section, ShowSeconds);
    Key::LeadingZero.write(save, section, LeadingZero);
    Key::BackgroundColour.write(save, section, Label1->color());
    Key::FontColour.write(save, section, Label1->fontColor());
    Key::FontName.write(save, section, font.family());
    Key::Transparent.write(save, section, Label1->isTransparent());
    Key::Format.write(save, section, Label3);
    Key::Date.write(save, section, ShowDate);

    const auto [left, top] = place.placeToStore();
    Key::Left.write(save, section, left);
    Key::Top.write(save, section, top);

    // Each style key is written once with its final word, so the save's bytes are
    // those of writing "false" first and then "true".
    Key::Bold.write(save, section, {font.bold()});
    Key::Italic.write(save, section, {font.italic()});
    Key::Underline.write(save, section, {font.underline()});
    Key::StrikeOut.write(save, section, {font.strikeOut()});

    const IniSnapshot stored = IniFile->Snapshot();
    Key::WriteOption(save, stored, section, Key::MouseThrough, face->isMouseThrough());
    Key::WriteOption(save, stored, section, Key::LockPosition, positionLocked);
    Key::WriteOption(save, stored, section, Key::HideOverFullScreen, fullScreenWatch != nullptr);
    Key::WriteOption(save, stored, section, Key::Outline, Label1->hasOutline());
    IniFile->Write(save);
    emit Saved();
}

