// An ordinary window of another program for the Wayland tests: it fills the
// output in a colour of its own and prints what reaches it, one line each:
// "key NAME", "press BUTTON", "focus in", "focus out".
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace {

class Probe : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        say("key " + QKeySequence(event->key()).toString().toUtf8());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        say(event->button() == Qt::LeftButton ? "press left" : "press other");
    }
    void focusInEvent(QFocusEvent *) override { say("focus in"); }
    void focusOutEvent(QFocusEvent *) override { say("focus out"); }

private:
    static void say(const QByteArray &line)
    {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Probe probe;
    probe.setWindowTitle(QStringLiteral("zorbel-probe"));
    probe.setFocusPolicy(Qt::StrongFocus);
    QPalette palette = probe.palette();
    palette.setColor(QPalette::Window, QColor(0, 160, 0));
    probe.setPalette(palette);
    probe.setAutoFillBackground(true);
    probe.show();
    return QApplication::exec();
}
