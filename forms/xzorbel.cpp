#include "xzorbel.h"

#include "behaviouroptions.h"
#include "clockkeys.h"
#include "clockrules.h"
#include "desktophints.h"
#include "devicepixels.h"
#include "exceptiondisplay.h"
#include "globals.h"
#include "layershell.h"
#include "nastavenizorbel.h"
#include "palette.h"
#include "seethroughface.h"
#include "settingsfile.h"
#include "zorbeloaplikaci.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <exception>

TForm1::TForm1(SettingsLocation settings, ClockSource nowSource)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Platform::desktopClockWindowType()),
      place(this, !Platform::onLayerShell() && Platform::onNativeWayland()), settings(settings),
      settingsStamp(settings), now(std::move(nowSource))
{
    setWindowTitle(QStringLiteral("Zorbel"));
    setFocusPolicy(Qt::ClickFocus);
    // Shown, the clock takes the focus from no one: back from hiding over a
    // full-screen window, that window keeps its keys. Qt hands the attribute
    // to the native window only as it makes it, so it is set before the first
    // show; at start the clock asks for the keys itself (activateWindow()).
    setAttribute(Qt::WA_ShowWithoutActivating);

    Label1 = new TimeLabel(this);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setFixedPitch(true);
    font.setPixelSize(251);
    // Kerning pairs such as "11" would make the window narrower and wider from
    // second to second; without them every digit of the face is equally wide.
    font.setKerning(false);
    Label1->setFont(font);
    Label1->setTransparent(true);
    // The window takes the label's mouse events: dragging and the menu work alike
    // on both.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->setCaption(QStringLiteral("0:00"));
    Label3 = QStringLiteral("Label3");
    face = new SeeThroughFace(this, Label1);

    // One single-shot timer, re-armed for just after every second boundary: a
    // repeating timer drifts against the wall clock and skips or repeats seconds.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::onTimerFired);

    PopupMenu1 = new QMenu(this);
    Nastaven1 = PopupMenu1->addAction(QStringLiteral("Nastavení..."));
    N1 = PopupMenu1->addSeparator();
    Npovda1 = PopupMenu1->addAction(QStringLiteral("O aplikaci..."));
    Konec1 = PopupMenu1->addAction(QStringLiteral("Konec"));
    connect(Nastaven1, &QAction::triggered, this, [this] { guarded([this] { Nastaven1Click(); }); });
    connect(Npovda1, &QAction::triggered, this, [this] { guarded([this] { Npovda1Click(); }); });
    connect(Konec1, &QAction::triggered, this, [this] { guarded([this] { Konec1Click(); }); });

    if (Platform::onLayerShell()) {
        layerShell = new Platform::LayerShellClock(this);
        layerShell->takePopup(PopupMenu1);
    }
    options = new BehaviourOptions(this, face, PopupMenu1, layerShell,
                                   {[this] { Nastaven1Click(); },
                                    [this](const QWheelEvent &wheel) { return sizeByWheel(wheel); }});

    IniFile = std::make_unique<TIniFile>(std::move(settings.file), std::move(settings.seed));
    guarded([this] { FormCreate(); });
    place.watchScreens();
    armTick();
}

TForm1::~TForm1()
{
    // The names must not outlive the dialogs built here.
    if (Form7 == ownSettingsDialog.get())
        Form7 = nullptr;
    if (Form3 == ownAboutBox.get())
        Form3 = nullptr;
}

QString TForm1::ComposeTimeText(int hour, int minute, int second) const
{
    return ClockRules::timeText(hour, minute, second, LeadingZero, ShowSeconds);
}

void TForm1::FitToLabel()
{
    if (size() != Label1->size())
        place.placeWindow(Label1->size());
    face->follow();
}

void TForm1::ApplyColourKey()
{
    Color = ClockRules::keyColour(Color, Label1->backgroundColor(), Label1->fontColor(), Label1->isTransparent(),
                                  Label1->outlineColour());
    face->setKeyColour(Color);
}

IniSnapshot TForm1::tickSettings() const
{
    return IniFile->Snapshot();
}

void TForm1::Timer1Timer()
{
    showTime(now());
}

// The tick at `t`, the one reading of the clock it makes. The time shows
// whatever becomes of the settings: a read that fails keeps the flags as they
// were, and its error is raised once the caption is up.
void TForm1::showTime(const QDateTime &t)
{
    const qint64 second = t.toSecsSinceEpoch(); // a local time's conversion: once
    std::exception_ptr readFault;
    try {
        // The file is read again only when it may have changed; the keys last
        // read from it are applied all the same, as a read of the unchanged file
        // would. A read that failed is tried again at the next tick.
        if (settingsStamp.mustRead(second)) {
            const QString section = UserSection();
            const IniSnapshot ini = tickSettings();
            tickKeys = {Key::Date.read(ini, section), Key::Seconds.read(ini, section),
                        Key::LeadingZero.read(ini, section)};
        }
    } catch (...) {
        settingsStamp.forget();
        readFault = std::current_exception();
    }
    ShowDate = tickKeys.date;
    ShowSeconds = tickKeys.seconds;
    LeadingZero = tickKeys.leadingZero;
    Label1->setCaption(Caption(t));
    FitToLabel();
    shownSecond = second;
    // The taskbar button is kept off when the window is shown (see event()), not
    // on every tick.
    if (readFault)
        std::rethrow_exception(readFault);
}

QString TForm1::Caption(const QDateTime &t) const
{
    QString caption = ComposeTimeText(t.time().hour(), t.time().minute(), t.time().second());
    if (ShowDate)
        caption += QStringLiteral(" , ") + shortDate.format(t.date());
    return caption;
}

void TForm1::armTick()
{
    armTick(now());
}

// A timer counts from its start: armed just after the clock was read, before
// the tick's work, it fires just after the next boundary however long the work
// takes.
void TForm1::armTick(const QDateTime &readAt)
{
    Timer1->start(int(std::max<qint64>(1, ClockRules::msToNextTick(readAt))));
}

void TForm1::onTimerFired()
{
    // One reading of the clock for the check and the re-arm. Read twice, a
    // wake-up just before the boundary was judged early, and then re-armed from
    // a reading after the boundary for the next one: that second was never shown.
    const QDateTime t = now();
    // Armed before the tick, also so that the clock goes on ticking under a
    // message box the tick opens (it runs its own event loop).
    armTick(t);
    if (!ClockRules::isEarlyTick(t, shownSecond))
        tickFaults.run([this, &t] { showTime(t); });
    // Where the system tells of neither, the tick asks whether a full-screen
    // window came or went and puts the clock back above windows that pushed it
    // down (Windows); elsewhere both cost nothing.
    options->tick();
    Platform::keepOnTop(this);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int size = Label1->fontSize();
    const int next = ClockRules::fontSizeAfterKey(size, key, modifiers & Qt::ShiftModifier);
    if (next != size)
        Label1->setFontSize(next);
    FitToLabel();
}

void TForm1::FormMouseDown(Qt::MouseButton button, QPoint screenPoint)
{
    if (button != Qt::LeftButton)
        return;
    Dragging = true;
    DragX = screenPoint.x();
    DragY = screenPoint.y();
    dragPointer = Platform::toDevicePixels(QPointF(screenPoint));
    dragCorner = Platform::toDevicePixels(QPointF(pos()));
}

// The window follows the pointer in the screens' device pixels: with screens
// scaled above 1, Qt's coordinates leave a gap between them, and a move by
// their difference would jump at the border.
void TForm1::FormMouseMove(QPoint screenPoint)
{
    if (!Dragging || options->positionLocked())
        return;
    const QPointF pointer = Platform::toDevicePixels(QPointF(screenPoint));
    dragCorner += pointer - dragPointer;
    dragPointer = pointer;
    move(Platform::fromDevicePixels(dragCorner.toPoint()));
    DragX = screenPoint.x();
    DragY = screenPoint.y();
}

void TForm1::FormMouseUp()
{
    Dragging = false;
}

void TForm1::FormResize()
{
    FitToLabel();
}

void TForm1::Nastaven1Click()
{
    TForm7 *dialog = settingsDialog();
    dialog->TakeLook(look(), behaviour());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TForm1::Npovda1Click()
{
    TForm3 *about = aboutBox();
    about->show();
    about->raise();
    about->activateWindow();
}

void TForm1::Konec1Click()
{
    // A save that cannot be written must not keep the user from leaving: its
    // message is shown, and the program ends all the same. The store never leaves
    // a half-written file, so what was stored before stays.
    guarded([this] { SaveSettings(); });
    // exit(), not quit(): quit() would first close the windows and so run the close
    // handlers, which save a second time.
    QCoreApplication::exit(0);
}

void TForm1::FormCloseQuery()
{
    SaveSettings();
}

void TForm1::FormClose()
{
    SaveSettings();
}

void TForm1::CloseUnattended()
{
    const ExceptionSink previous = setExceptionSink(&writeExceptionToStderr);
    close();
    setExceptionSink(previous);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 is the keyboard's other way to the menu, beside the menu key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        PopupMenu1->popup(mapToGlobal(rect().center()));
    guarded([&] { FormKeyDown(event->key(), event->modifiers()); });
}

void TForm1::mousePressEvent(QMouseEvent *event)
{
    // A click gives the clock the keyboard, so Page Up / Page Down work at once.
    activateWindow();
    setFocus(Qt::MouseFocusReason);
    // Where the compositor places the window, it moves it too.
    if (place.isPlacedByCompositor()) {
        if (event->button() == Qt::LeftButton && !options->positionLocked())
            windowHandle()->startSystemMove();
        return;
    }
    // The press tells where the window really is; Qt's position can be stale after
    // the window manager placed the window, and the drag moves from it.
    // At a scale above 1 a screen pixel is a fraction of the window's own, and Qt
    // may give the press's two points rounded differently: only a difference of
    // a whole pixel is the window being elsewhere, or the clock would step aside
    // on every press.
    const QPointF origin = event->globalPosition() - event->position();
    if (qAbs(origin.x() - x()) >= 1 || qAbs(origin.y() - y()) >= 1)
        place.learnPosition(origin.toPoint());
    guarded([&] { FormMouseDown(event->button(), event->globalPosition().toPoint()); });
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    guarded([&] { FormMouseMove(event->globalPosition().toPoint()); });
}

void TForm1::mouseReleaseEvent(QMouseEvent *event)
{
    guarded([&] { FormMouseUp(); });
    // The menu opens where the right button is let go: opened on the press, the
    // release would land on one of its items and run it ("Konec" ends the clock).
    if (event->button() == Qt::RightButton)
        PopupMenu1->popup(event->globalPosition().toPoint());
}

// A move the program did not ask for is the user's: the drag (which moves the
// window itself) or the window manager's move.
void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    place.windowMoved(event->spontaneous(), event->oldPos());
}

void TForm1::resizeEvent(QResizeEvent *)
{
    guarded([&] { FormResize(); });
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's request comes with the press; the release opens the menu.
    if (event->reason() != QContextMenuEvent::Mouse)
        PopupMenu1->popup(event->globalPos());
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Neither save keeps the clock from closing. When the first fails, the second
    // would fail the same way a moment later and only repeat the message.
    if (guarded([this] { FormCloseQuery(); }))
        guarded([this] { FormClose(); });
    event->accept();
    // Closing the clock ends the program; nothing else quits it when windows close.
    QCoreApplication::exit(0);
}

bool TForm1::event(QEvent *event)
{
    // Both come before the native window is mapped, which is when the window
    // manager reads the taskbar state; each native window needs the hints once.
    if ((event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
        && internalWinId() && internalWinId() != hintedWindow) {
        Platform::applyDesktopClockHints(this);
        hintedWindow = internalWinId();
        windowHandle()->installEventFilter(this);
    }
    // A hidden window is withdrawn, and the window manager drops its states.
    if (event->type() == QEvent::Hide)
        hintedWindow = 0;
    return QWidget::event(event);
}

// The clock's native window tells when it is on the screen again, where it
// takes input again.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        options->clockExposed();
    return QWidget::eventFilter(watched, event);
}

// The dialogs cost memory and start-up time that a clock mostly never needs:
// each is built when it is first opened (unless someone else built it already).
TForm7 *TForm1::settingsDialog()
{
    if (!Form7) {
        ownSettingsDialog = std::make_unique<TForm7>(settings);
        Form7 = ownSettingsDialog.get();
    }
    connect(Form7, &TForm7::LookChosen, this, &TForm1::takeChosen, Qt::UniqueConnection);
    return Form7;
}

TForm3 *TForm1::aboutBox()
{
    if (!Form3) {
        ownAboutBox = std::make_unique<TForm3>();
        Form3 = ownAboutBox.get();
    }
    return Form3;
}
