#pragma once

#include <QImage>
#include <QString>

// Loads a picture as non-premultiplied 32-bit ARGB, so pixels can be compared
// directly whether the file is stored indexed or in true colour. Returns a
// null image if the file cannot be read.
QImage loadArgb(const QString &path);
