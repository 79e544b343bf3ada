// Ctrl+wheel sizes the digits: each notch up is a Page Up, each notch down a
// Page Down, Shift makes it a step of ten; the keys' own rule and bounds hold.
#include "xzorbel.h"

#include "exceptiondisplay.h"

#include <QWheelEvent>

#include <cstdlib>

namespace {

// A wheel's notch, in the eighths of a degree Qt counts: fine-grained wheels
// and touchpads send parts of one.
constexpr int notch = 120;

// The turn of the wheel: up is positive. Where the system turns a vertical
// wheel into a horizontal one for a modifier, that is the turn.
int wheelTurn(const QWheelEvent &event)
{
    const QPoint delta = event.angleDelta();
    return delta.y() != 0 ? delta.y() : delta.x();
}

} // namespace

bool TForm1::sizeByWheel(const QWheelEvent &event)
{
    if (!(event.modifiers() & Qt::ControlModifier)) {
        wheelTurned = 0;
        return false;
    }
    const int turn = wheelTurn(event);
    // A turn back starts afresh, so a part of a notch one way is no part of
    // the next the other way.
    if ((turn > 0 && wheelTurned < 0) || (turn < 0 && wheelTurned > 0))
        wheelTurned = 0;
    wheelTurned += turn;
    while (std::abs(wheelTurned) >= notch) {
        const bool up = wheelTurned > 0;
        wheelTurned -= up ? notch : -notch;
        guarded([&] { FormKeyDown(up ? Qt::Key_PageUp : Qt::Key_PageDown, event.modifiers()); });
    }
    return true;
}

void TForm1::wheelEvent(QWheelEvent *event)
{
    if (sizeByWheel(*event))
        event->accept();
    else
        event->ignore();
}
