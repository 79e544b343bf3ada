#include "fontface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <climits>
#include <cstdlib>

namespace {

// The family's own name for the drawn style; when the face reports none of them
// (a slant or weight the system makes up), the nearest of the family's styles.
QString installedStyle(const QString &family, const QFontInfo &drawn)
{
    const QStringList styles = QFontDatabase::styles(family);
    if (styles.contains(drawn.styleName()))
        return drawn.styleName();
    QString nearest;
    int nearestDistance = INT_MAX;
    for (const QString &style : styles) {
        const int distance = std::abs(QFontDatabase::weight(family, style) - drawn.weight())
                             + (QFontDatabase::italic(family, style) != drawn.italic() ? 1000 : 0);
        if (distance < nearestDistance) {
            nearest = style;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool sameStyle(const QFont &a, const QFont &b)
{
    return QFontDatabase::styleString(a) == QFontDatabase::styleString(b);
}

} // namespace

QFont DrawnFace(const QFont &font)
{
    const QFontInfo drawn(font);
    QFont face = font;
    face.setFamily(drawn.family());
    face.setStyleName(installedStyle(drawn.family(), drawn));
    return face;
}

QFont TakeChosenFace(const QFont &held, const QFont &offered, const QFont &chosen)
{
    QFont taken = chosen;
    taken.setStyleName(QString());
    if (chosen.family() != offered.family())
        return taken;
    taken.setFamily(held.family());
    if (sameStyle(chosen, offered)) {
        taken.setWeight(held.weight());
        taken.setItalic(held.italic());
    }
    return taken;
}
