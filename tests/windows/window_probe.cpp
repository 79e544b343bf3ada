// A Windows program's window for scripts/windows/drive-clock to put under or
// beside the clock under Wine: "window_probe TITLE" shows a window of that
// title at the screen's top-left. It prints "press" on stdout for each mouse
// button pressed on it, so the script sees which window a click reached, and
// F11 takes it into full screen and out again, the Windows way (a borderless
// window the size of its monitor), as a film or a game does.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextStream>
#include <QWidget>

namespace {

class ProbeWindow : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent *) override
    {
        static QTextStream out(stdout);
        out << "press" << Qt::endl;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_F11)
            return QWidget::keyPressEvent(event);
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    ProbeWindow window;
    window.setWindowTitle(arguments[1]);
    window.setGeometry(0, 0, 600, 400);
    window.show();
    return app.exec();
}
