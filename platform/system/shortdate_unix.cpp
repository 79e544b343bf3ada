/*
 * Formats a date with strftime_l and a locale handle of its own: the constructor loads the handle
 * and its character set once, and format() decodes the bytes written from that set into a QString.
 */
#include "shortdate.h"

#include <QStringDecoder>

#include <clocale>
#include <ctime>

#include <langinfo.h>
#include <locale.h>

namespace Platform {

struct ShortDateFormat::Locale
{
    locale_t handle = nullptr;
    QByteArray codeset;

    ~Locale()
    {
        if (handle)
            freelocale(handle);
    }
};

ShortDateFormat::ShortDateFormat()
    : locale(std::make_unique<Locale>())
{
    // LC_ALL, LC_TIME, LANG, as the C library reads them; a locale this system
    // does not have gives C's format, as it does for every other program.
    constexpr int categories = LC_TIME_MASK | LC_CTYPE_MASK;
    locale->handle = newlocale(categories, "", locale_t(nullptr));
    if (!locale->handle)
        locale->handle = newlocale(categories, "C", locale_t(nullptr));
    // CODESET belongs to LC_CTYPE, so the mask needs that category beside LC_TIME.
    if (locale->handle)
        locale->codeset = nl_langinfo_l(CODESET, locale->handle);
}

ShortDateFormat::~ShortDateFormat() = default;

QString ShortDateFormat::format(QDate date) const
{
    std::tm day{};
    day.tm_year = date.year() - 1900;
    day.tm_mon = date.month() - 1;
    day.tm_mday = date.day();
    // Qt counts Monday 1 to Sunday 7, tm counts Sunday 0 to Saturday 6: 7 % 7 gives 0.
    day.tm_wday = date.dayOfWeek() % 7;
    day.tm_yday = date.dayOfYear() - 1;
    char text[128];
    const size_t length = locale->handle ? strftime_l(text, sizeof text, "%x", &day, locale->handle) : 0;
    // Also 0 when the text does not fit, and the buffer's contents are then unspecified.
    if (length == 0)
        return date.toString(Qt::ISODate);
    QStringDecoder decoder(locale->codeset.constData());
    return decoder.isValid() ? decoder.decode(QByteArrayView(text, qsizetype(length)))
                             : QString::fromLocal8Bit(text, qsizetype(length));
}

} // namespace Platform
