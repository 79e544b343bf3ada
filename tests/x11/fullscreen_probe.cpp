// Drives the full-screen watch for tst_fullscreen.sh. Without arguments it
// prints the watch's area at the start and at each changed() signal, one line
// each: "area X Y W H" or "area none". With --window TITLE it shows an
// ordinary window of that title instead, for the script to make full-screen.
#include "fullscreenwatch.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

namespace {

void printArea(const QRect &area)
{
    static QTextStream out(stdout);
    if (area.isEmpty())
        out << "area none\n";
    else
        out << "area " << area.x() << ' ' << area.y() << ' ' << area.width() << ' ' << area.height() << '\n';
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--window")) {
        QWidget window;
        window.setWindowTitle(arguments[2]);
        window.resize(300, 200);
        window.show();
        return app.exec();
    }
    Platform::FullScreenWatch watch;
    printArea(watch.fullScreenArea());
    QObject::connect(&watch, &Platform::FullScreenWatch::changed, [&watch] { printArea(watch.fullScreenArea()); });
    return app.exec();
}
