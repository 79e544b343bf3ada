#pragma once

#include <QObject>

namespace Platform {

// Whether a compositing manager draws the desktop, so a window's pixels can be
// partly transparent and blend with what lies beneath. Cheap to ask: the display
// reports a manager that starts or stops, and the answer is kept until it does.
bool compositorRunning();

// Tells when a compositing manager starts or stops drawing the desktop.
class CompositorWatch : public QObject
{
    Q_OBJECT

public:
    static CompositorWatch *instance(); // the one watch, made on first use (after the QApplication exists)

signals:
    void changed();
};

} // namespace Platform
