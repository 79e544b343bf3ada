// What one second of the clock costs inside the process, with Google Benchmark.
//
// tick/<size>pt/<face>: the whole tick as the timer runs it: the three display
// keys read from the settings file, the time text, fitting the window, the shape
// rebuild of a see-through face, the painting the tick asks for, pushed to the
// X server, the events that all of this causes, and the X server's own work.
// Faces: opaque, see-through, and see-through with outlined digits. The clock
// is given a second later on every round, so every round shows a new text, as
// every real tick does.
//
// read3/<n>sections: the three reads of the tick (datum, Vteřiny, Nula) from a
// settings file with the user's section behind n - 1 other users' sections.
//
// Run it on an X server (bench/run uses a private Xvfb) or with
// QT_QPA_PLATFORM=offscreen. Times are wall-clock per round.
#include "clockkeys.h"
#include "displayconnection.h"
#include "inifile.h"
#include "settingsfile.h"
#include "windows1250.h"
#include "xzorbel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <xcb/xcb.h>

namespace {

QTemporaryDir *scratch = nullptr;

// How the clock under test looks.
struct Face
{
    const char *name;
    bool seeThrough = false;
    bool outline = false;
};
constexpr Face opaque {"opaque"}, seeThrough {"see-through", true}, outlined {"see-through-outlined", true, true};

// One user's section as the clock saves it, in the file's own encoding.
QString section(const QString &name, int points, const Face &face)
{
    return QStringLiteral("[%1]\r\n"
                          "velikost=%2\r\nvteriny=1\r\nNula=1\r\npozadi=16777215\r\n"
                          "barva pisma=0\r\npismo=Arial\r\ntransparent=%3\r\nformat=1\r\n"
                          "datum=0\r\nLeft=0\r\nTop=0\r\nBold=true\r\nItalic=false\r\n"
                          "Underline=false\r\nStrikeOut=false\r\nVteřiny=1\r\n%4")
        .arg(name)
        .arg(points)
        .arg(face.seeThrough ? 1 : 0)
        .arg(face.outline ? QStringLiteral("obrys cislic=1\r\n") : QString());
}

QString writeIni(const QString &fileName, int otherUsers, int points, const Face &face)
{
    QString text;
    for (int i = 0; i < otherUsers; ++i)
        text += section(QStringLiteral("user%1").arg(i), 40, opaque);
    text += section(UserSection(), points, face);
    const QString path = scratch->filePath(fileName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(encodeWindows1250(text)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The X server works through requests in order: the answer to one more comes
// once the drawing and shaping sent before it are done, so a round's time
// includes the server's share of the work.
void waitForServer()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *c = x11->connection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void Tick(benchmark::State &state, int points, const Face &face)
{
    const QString ini = writeIni(QStringLiteral("tick.INI"), 0, points, face);
    // The seconds advance by hand, one per round, from an ordinary afternoon.
    auto shown = std::make_shared<QDateTime>(QDate(2024, 3, 14), QTime(15, 9, 26));
    TForm1 clock(ini, [shown] { return *shown; });
    clock.Timer1->stop(); // only the rounds below tick
    clock.show();
    if (!waitUntil([&] { return clock.windowHandle() && clock.windowHandle()->isExposed(); })) {
        state.SkipWithError("the clock's window was never exposed");
        return;
    }
    QCoreApplication::processEvents();
    if (clock.Label1->font().pointSize() != points || clock.Label1->isTransparent() != face.seeThrough
        || clock.Label1->hasOutline() != face.outline
        || !clock.LeadingZero) {
        state.SkipWithError("the clock did not take its settings from the bench's file");
        return;
    }

    const auto round = [&] {
        *shown = shown->addSecs(1);
        clock.Timer1Timer();
        QCoreApplication::processEvents(); // the painting and shaping the tick asked for
        waitForServer();
    };
    // The first rounds at a size set up what every later round reuses (the
    // backing store, the glyphs at that size), which is start-up, not a tick.
    for (int i = 0; i < 3; ++i)
        round();
    for (auto _ : state)
        round();

    if (clock.Label1->text() != shown->time().toString(QStringLiteral("hh:mm:ss")))
        state.SkipWithError("the last round did not show its second");
    state.SetLabel(QStringLiteral("%1x%2 px").arg(clock.width()).arg(clock.height()).toStdString());
}

void Read3(benchmark::State &state, int sections)
{
    const TIniFile ini(writeIni(QStringLiteral("read%1.INI").arg(sections), sections - 1, 40, opaque));
    const QString user = UserSection();
    // The bench's file sets Nula to 1, against its default: a read that missed the
    // section would come back false.
    if (!Key::LeadingZero.read(ini, user)) {
        state.SkipWithError("the reads did not find the user's section");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Key::Date.read(ini, user));
        benchmark::DoNotOptimize(Key::Seconds.read(ini, user));
        benchmark::DoNotOptimize(Key::LeadingZero.read(ini, user));
    }
    state.SetLabel(QStringLiteral("%1 KiB").arg(QFileInfo(ini.FileName()).size() / 1024).toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    Platform::chooseDisplayConnection(); // paints reach the X server as the clock's do
    QApplication app(argc, argv); // takes Qt's own arguments out of argv first
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    scratch = &dir;

    for (int points : {40, 200, 600})
        for (const Face &face : {opaque, seeThrough, outlined})
            benchmark::RegisterBenchmark(QStringLiteral("tick/%1pt/%2").arg(points).arg(face.name).toStdString().c_str(),
                                         Tick, points, face)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    for (int sections : {1, 1000})
        benchmark::RegisterBenchmark(QStringLiteral("read3/%1sections").arg(sections).toStdString().c_str(),
                                     Read3, sections)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
