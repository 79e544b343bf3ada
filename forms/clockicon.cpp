/*
 * Builds one icon from two resource images, letting Qt choose by size.
 */
#include "clockicon.h"

QIcon ClockIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/images/zorbel16.png"));
    icon.addFile(QStringLiteral(":/images/zorbel32.png"));
    return icon;
}
