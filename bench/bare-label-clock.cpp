// The yardstick for what a Qt Widgets program costs before it does anything of
// its own: one label, showing H:MM:SS in the clock's face and size, updated by a
// QTimer left at its defaults (1000 ms, coarse). Its memory and start-up are
// what any Qt clock pays; its timekeeping shows how a plain repeating timer
// drifts against the wall clock.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("bare-label-clock"));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(40);
    label.setFont(font);
    const auto showTime = [&label] { label.setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss"))); };
    showTime();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, showTime);
    timer.start(1000);
    label.show();
    return QApplication::exec();
}
