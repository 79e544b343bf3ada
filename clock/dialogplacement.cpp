#include "dialogplacement.h"

#include <algorithm>

namespace {

// The left or top coordinate moved the least that keeps [at, at + length) inside
// [from, from + room); the start wins when it cannot fit.
int inside(int at, int length, int from, int room)
{
    return std::max(from, std::min(at, from + room - length));
}

QPoint keptInside(QPoint at, QSize frame, const QRect &available)
{
    return {inside(at.x(), frame.width(), available.x(), available.width()),
            inside(at.y(), frame.height(), available.y(), available.height())};
}

} // namespace

namespace DialogPlacement {

QPoint atDesign(QPoint designed, QSize frame, const QRect &screen, const QRect &available)
{
    return keptInside(screen.topLeft() + designed, frame, available);
}

QPoint centred(QSize frame, const QRect &available)
{
    QRect placed(QPoint(), frame);
    placed.moveCenter(available.center());
    return keptInside(placed.topLeft(), frame, available);
}

} // namespace DialogPlacement
