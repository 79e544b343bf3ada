#include "shortdate.h"

#include <windows.h>

namespace Platform {

// Windows is asked at each use, so a change in the regional settings shows at
// the next tick.
struct ShortDateFormat::Locale
{
};

ShortDateFormat::ShortDateFormat() = default;
ShortDateFormat::~ShortDateFormat() = default;

QString ShortDateFormat::format(QDate date) const
{
    SYSTEMTIME day{};
    day.wYear = WORD(date.year());
    day.wMonth = WORD(date.month());
    day.wDay = WORD(date.day());
    day.wDayOfWeek = WORD(date.dayOfWeek() % 7);
    wchar_t text[128];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, text,
                                       int(sizeof text / sizeof text[0]), nullptr);
    return length > 0 ? QString::fromWCharArray(text, length - 1) : date.toString(Qt::ISODate);
}

} // namespace Platform
