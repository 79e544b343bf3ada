#pragma once

#include <QImage>
#include <QRegion>

// The part of a window's picture that is not the colour key: what stays visible
// and takes the mouse when the window is shaped.
QRegion OpaqueRegion(const QImage &picture, QRgb key);
