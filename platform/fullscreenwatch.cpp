#include "fullscreenwatch.h"

namespace Platform {

// The clock shows or hides on each signal, so one that changes nothing is noise.
void FullScreenWatch::setArea(const QRect &now)
{
    if (now == area)
        return;
    area = now;
    emit changed();
}

} // namespace Platform
