#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace Platform {

// The date in the short form of the user's own locale settings, as the
// desktop's other programs show it: the C library's LC_TIME (what `date +%x`
// prints) on Unix, the user's regional settings on Windows. Qt's own short
// format comes from its locale tables instead ("02.01.27" where a Czech desktop
// writes "2.1.2027").
class ShortDateFormat
{
public:
    ShortDateFormat(); // takes the locale settings of the environment, once
    ~ShortDateFormat();
    ShortDateFormat(const ShortDateFormat &) = delete;
    ShortDateFormat &operator=(const ShortDateFormat &) = delete;

    QString format(QDate date) const;

private:
    struct Locale;
    std::unique_ptr<Locale> locale;
};

} // namespace Platform
