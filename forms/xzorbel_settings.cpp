// The clock window's load at start-up and its one save procedure.
#include "forms/xzorbel.h"

#include "forms/clockrules.h"
#include "platform/platform.h"
#include "settings/settingsfile.h"
#include "settings/settingskeys.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QSize primaryScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

bool isStyleOn(const TIniFile &ini, const QString &section, const char16_t *key)
{
    return ini.ReadString(section, QString::fromUtf16(key), QString::fromUtf16(Key::StyleOff))
           == QString::fromUtf16(Key::StyleOn);
}

} // namespace

void TForm1::FormCreate()
{
    Dragging = false;
    const QString section = UserSection();

    int size = IniFile->ReadInteger(section, Key::FontSize.key(), Key::FontSize.def);
    // Below 1 no font has it; above what Page Up can reach only a hand edit puts
    // it there, and thousands of points make a window of tens of thousands of
    // pixels that costs half a gigabyte to shape every second.
    if (size < 1 || size > ClockRules::LargestFontSize)
        size = Key::FontSize.def;
    setFontSize(size);
    ShowSeconds = IniFile->ReadBool(section, Key::SecondsAtStart.key(), Key::SecondsAtStart.def);
    LeadingZero = IniFile->ReadBool(section, Key::LeadingZero.key(), Key::LeadingZero.def);
    Label1->setColor(IniFile->ReadInteger(section, QString::fromUtf16(Key::BackgroundColour), Color));
    Label1->setFontColor(IniFile->ReadInteger(section, QString::fromUtf16(Key::FontColour),
                                              Label1->fontColor()));
    QFont font = Label1->font();
    font.setFamily(IniFile->ReadString(section, QString::fromUtf16(Key::FontName), font.family()));
    Label1->setFont(font);
    Label1->setTransparent(IniFile->ReadBool(section, Key::Transparent.key(), Key::Transparent.def));
    Label3 = IniFile->ReadString(section, Key::Format.key(), QString::fromUtf16(Key::Format.def));
    ShowDate = IniFile->ReadBool(section, Key::Date.key(), Key::Date.def);

    const QSize screen = primaryScreenSize();
    loadedPlace.left = IniFile->ReadFloat(section, Key::Left.key(), Key::Left.def);
    loadedPlace.top = IniFile->ReadFloat(section, Key::Top.key(), Key::Top.def);
    loadedPlace.position = QPoint(ClockRules::PositionFromPercent(screen.width(), loadedPlace.left),
                                  ClockRules::PositionFromPercent(screen.height(), loadedPlace.top));
    move(loadedPlace.position);

    const bool bold = isStyleOn(*IniFile, section, Key::Bold);
    const bool italic = isStyleOn(*IniFile, section, Key::Italic);
    const bool underline = isStyleOn(*IniFile, section, Key::Underline);
    const bool strikeOut = isStyleOn(*IniFile, section, Key::StrikeOut);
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
    Label1->setCaption(ComposeTimeText(t.time().hour(), t.time().minute(), t.time().second()));
    shownSecond = t.toSecsSinceEpoch();
    ApplyColourKey();
    if (ShowDate)
        Label1->setCaption(Label1->text() + DateSuffix(t));
    FitToLabel();
    placeOnSomeScreen();
}

// A position saved with a larger or a second monitor that is gone would leave the
// clock where nobody can see or reach it.
void TForm1::placeOnSomeScreen()
{
    const QRect window(pos(), size());
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().intersects(window))
            return;
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    move(primary.x() + ClockRules::PositionFromPercent(primary.width(), Key::Left.def),
         primary.y() + ClockRules::PositionFromPercent(primary.height(), Key::Top.def));
}

void TForm1::SaveSettings()
{
    const QString section = UserSection();
    const QFont font = Label1->font();
    IniFile->WriteInteger(section, Key::FontSize.key(), font.pointSize());
    IniFile->WriteBool(section, Key::SecondsAtStart.key(), ShowSeconds);
    IniFile->WriteBool(section, Key::LeadingZero.key(), LeadingZero);
    IniFile->WriteInteger(section, QString::fromUtf16(Key::BackgroundColour), Label1->color());
    IniFile->WriteInteger(section, QString::fromUtf16(Key::FontColour), Label1->fontColor());
    IniFile->WriteString(section, QString::fromUtf16(Key::FontName), font.family());
    IniFile->WriteBool(section, Key::Transparent.key(), Label1->isTransparent());
    IniFile->WriteString(section, Key::Format.key(), Label3);
    IniFile->WriteBool(section, Key::Date.key(), ShowDate);

    const QPoint position = isVisible() ? Platform::screenPosition(this) : pos();
    // A clock that was not moved keeps the numbers it was placed by: taken back
    // from its pixels they could differ (a scaled screen's size is rounded).
    double left = loadedPlace.left;
    double top = loadedPlace.top;
    if (!ClockRules::IsWherePlaced(position, loadedPlace.position, devicePixelRatio())) {
        const QSize screen = primaryScreenSize();
        left = ClockRules::PercentFromPosition(position.x(), screen.width());
        top = ClockRules::PercentFromPosition(position.y(), screen.height());
    }
    IniFile->WriteFloat(section, Key::Left.key(), left);
    IniFile->WriteFloat(section, Key::Top.key(), top);

    // Each style key is written once with its final word: writing "false" first and
    // "true" after would leave a wrong style in the file if the second write failed.
    const std::pair<const char16_t *, bool> styles[] = {{Key::Bold, font.bold()},
                                                        {Key::Italic, font.italic()},
                                                        {Key::Underline, font.underline()},
                                                        {Key::StrikeOut, font.strikeOut()}};
    for (const auto &[key, on] : styles)
        IniFile->WriteString(section, QString::fromUtf16(key),
                             QString::fromUtf16(on ? Key::StyleOn : Key::StyleOff));
    emit Saved();
}

void TForm1::setFontSize(int points)
{
    QFont font = Label1->font();
    font.setPointSize(points);
    Label1->setFont(font);
}
