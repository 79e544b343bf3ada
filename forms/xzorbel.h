#pragma once

#include "clockbehaviour.h"
#include "clocklook.h"
#include "clockplace.h"
#include "colors.h"
#include "exceptiondisplay.h"
#include "inifile.h"
#include "settingsfile.h"
#include "shortdate.h"
#include "timelabel.h"

#include <QDateTime>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class BehaviourOptions;
class QAction;
class QMenu;
class QTimer;
class QWheelEvent;
namespace Platform {
class LayerShellClock;
}
class SeeThroughFace;
struct StoredClock;
class TForm3;
class TForm7;

// The clock window: frameless, above other windows, exactly as large as its time
// label, moved with the left mouse button, sized with Page Up / Page Down and
// Ctrl+wheel.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    using ClockSource = std::function<QDateTime()>;

    // Loads the settings at once, so the window is in its stored form before it is
    // first shown. `now` and `settings` are seams for tests.
    explicit TForm1(SettingsLocation settings, ClockSource now = [] { return QDateTime::currentDateTime(); });
    ~TForm1() override;

    TimeLabel *Label1;
    QString Label3; // the time-format index as decimal text, "-1" when none
    QTimer *Timer1;
    QMenu *PopupMenu1;
    QAction *Nastaven1;
    QAction *N1;
    QAction *Npovda1;
    QAction *Konec1;

    bool Dragging = false;
    bool ShowDate = false;
    bool ShowSeconds = true;
    bool LeadingZero = false;
    int DragX = 0;
    int DragY = 0;
    // The window's colour, which is also its colour key: pixels of it are see-through.
    TColor Color = clWhite;
    std::unique_ptr<TIniFile> IniFile;

    QString ComposeTimeText(int hour, int minute, int second) const;
    // The label's caption at t: the time text and, when the date is shown, " , "
    // and the short date. The start-up, the tick and the dialog all show this.
    QString Caption(const QDateTime &t) const;
    void FitToLabel();
    void ApplyColourKey();
    void SaveSettings();

    // What the settings dialog shows and changes. Taking the dialog's choice
    // applies the font, the colours, see-through, the time format and the
    // behaviour at once; the date comes from the settings file at the next tick.
    ClockLook look() const;
    ClockBehaviour behaviour() const;
    void takeChosen(const ClockLook &look, const ClockBehaviour &behaviour);

    // Handlers, named after the control and the event.
    void FormCreate();
    void Timer1Timer();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormMouseDown(Qt::MouseButton button, QPoint screenPoint);
    void FormMouseMove(QPoint screenPoint);
    void FormMouseUp();
    void FormResize();
    void FormCloseQuery();
    void FormClose();
    void Nastaven1Click();
    void Npovda1Click();
    void Konec1Click();

    // The close path used when nobody may be there to answer a message box (a
    // signal, the session manager): errors go to stderr.
    void CloseUnattended();

    void setVisible(bool visible) override;

signals:
    // Emitted after each complete save of the settings.
    void Saved();

protected:
    // The settings as each tick reads them: the store's, or a failing one a test
    // puts in its place.
    virtual IniSnapshot tickSettings() const;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void armTick();
    void armTick(const QDateTime &readAt);
    void onTimerFired();
    void showTime(const QDateTime &t);
    // The user's section on the widgets, and back (xzorbel_settings.cpp).
    void showStored(const StoredClock &stored);
    StoredClock toStore();
    // Ctrl+wheel as Page Up / Page Down (xzorbel_wheel.cpp); false for a wheel
    // without Ctrl, which is not the clock's.
    bool sizeByWheel(const QWheelEvent &event);
    TForm7 *settingsDialog();
    TForm3 *aboutBox();

    QPointF dragPointer; // where the drag's pointer is, in device pixels
    QPointF dragCorner;  // where it puts the window's top-left corner, in device pixels
    ClockPlace place; // where the clock stands
    SettingsLocation settings; // where the settings dialog, once built, keeps them
    SettingsFileStamp settingsStamp; // whether the tick must read the file again
    struct TickKeys
    {
        bool date = false;
        bool seconds = true;
        bool leadingZero = false;
    } tickKeys; // the display keys as the tick last read them
    std::unique_ptr<TForm7> ownSettingsDialog;
    std::unique_ptr<TForm3> ownAboutBox;
    ClockSource now;
    Platform::ShortDateFormat shortDate; // the date as the user's locale writes it
    qint64 shownSecond = 0;
    RepeatingFaultDisplay tickFaults; // a fault of every tick is shown once
    SeeThroughFace *face;
    int wheelTurned = 0; // the part of a notch turned with Ctrl so far
    WId hintedWindow = 0; // the native window that has the desktop clock's hints
    Platform::LayerShellClock *layerShell = nullptr; // natively on Wayland, where it places itself
    BehaviourOptions *options; // the lock, the mouse let through, the full-screen watch
};
