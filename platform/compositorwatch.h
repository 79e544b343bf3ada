#pragma once

#include <QObject>

namespace Platform {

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
