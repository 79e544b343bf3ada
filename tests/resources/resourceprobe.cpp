/*
 * Decodes a picture and converts it; a null image passes through.
 */
#include "resourceprobe.h"

QImage loadArgb(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}
