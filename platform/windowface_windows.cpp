#include "shapingface.h"
#include "shared_windows.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

namespace {

using namespace Platform;

// Qt keeps a frameless window layered only while its opacity is below 1, and
// takes the layered style away at its next paint otherwise. This one is below 1
// for Qt and still 255 of 255 once Qt rounds it, so nothing shows through the
// digits themselves.
constexpr qreal layeredButOpaque = 0.999;

// The system keys the window's colour out: the window stays whole, so nothing
// is ever shown anew, and it needs no shape.
class ColourKeyFace : public WindowFace
{
public:
    explicit ColourKeyFace(QWidget *window) : window(window)
    {
        // The window paints its colour for the key wherever the label does not.
        window->setAutoFillBackground(true);
    }
    SeeThroughMeans means() const override { return SeeThroughMeans::ColourKey; }
    bool cutsOut() const override { return false; }
    bool needsShape() const override { return false; }

    void showDigits(const QColor &key, const QColor &, bool, const std::optional<QRegion> &) override
    {
        window->setWindowOpacity(layeredButOpaque);
        const auto hwnd = HWND(window->winId());
        const COLORREF wanted = RGB(key.red(), key.green(), key.blue());
        // Called on every change of the caption: the same key again is no news.
        COLORREF current = 0;
        DWORD flags = 0;
        if (GetLayeredWindowAttributes(hwnd, &current, nullptr, &flags) && (flags & LWA_COLORKEY)
            && current == wanted) {
            return;
        }
        SetLayeredWindowAttributes(hwnd, wanted, 255, LWA_COLORKEY | LWA_ALPHA);
    }

    void showWhole() override { window->setWindowOpacity(1); }

    // Qt makes such a window layered and transparent (WS_EX_LAYERED |
    // WS_EX_TRANSPARENT), which keeps the colour key above.
    void setMouseThrough(bool on) override
    {
        window->winId();
        window->windowHandle()->setFlag(Qt::WindowTransparentForInput, on);
    }

    // A native window made anew has no key: the next showDigits checks it.
    bool shownAgain() override { return true; }

private:
    QWidget *window;
};

} // namespace

namespace Platform {

SeeThroughMeans seeThroughMeans()
{
    return Windows::nativeWindows() ? SeeThroughMeans::ColourKey : SeeThroughMeans::QtMask;
}

std::unique_ptr<WindowFace> WindowFace::forWindow(QWidget *window)
{
    if (seeThroughMeans() == SeeThroughMeans::ColourKey)
        return std::make_unique<ColourKeyFace>(window);
    return std::make_unique<QtMaskFace>(window);
}

} // namespace Platform
