#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace Platform::X11 {

// What the X server shows anew of a window (a grown shape, a part uncovered) it
// fills with the window's background first, and then tells the program, which
// draws it again: for Qt an image of that part sent to the server, and for a
// window with an alpha channel the server's compositing of it once more. When
// the background is already all the window shows there, that second drawing
// changes no pixel, so while the window is on the screen such Expose events are
// kept from Qt. One that brings the window (back) on the screen always reaches
// it: Qt counts the window as shown only from there.
class FilledExposures : public QAbstractNativeEventFilter
{
public:
    explicit FilledExposures(QWidget *window);
    ~FilledExposures() override;
    FilledExposures(const FilledExposures &) = delete;
    FilledExposures &operator=(const FilledExposures &) = delete;

    // Whether the window's background is every pixel it shows now.
    void setComplete(bool on) { complete = on; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;

private:
    QWidget *const window;
    bool complete = false;
};

} // namespace Platform::X11
