// damage-meter: watches a clock's window from outside, through the X DAMAGE
// extension, and tells when its visible updates land on the wall clock, what the
// process costs meanwhile, and how long a clock takes to show its first caption.
//
//   damage-meter (--name NAME | --id WINDOW) [--seconds N] [--pid PID]
//                [--group-ms MS] [--wait S] [--offsets]
//       Timekeeping. Finds the viewable window (NAME: its WM_NAME or _NET_WM_NAME),
//       subscribes to damage on it (which covers the windows inside it), and
//       records the CLOCK_REALTIME time of each damage event for N whole
//       wall-clock seconds. Events closer than MS (default 15) to the previous one
//       are one update: one repaint damages many rectangles, and a repaint that
//       also resizes the window arrives in two parts a few ms apart. With --pid
//       it also reads the process's CPU time, context switches and memory over
//       the same N seconds. --offsets adds every update's offset and every event.
//
//   damage-meter --startup NAME [--timeout S] -- COMMAND [ARGS...]
//       Start-up. Starts COMMAND and waits for a window named NAME to show a
//       caption: the first damage after which the window's pixels are not all one
//       colour (a window manager or the server clearing the background does not
//       count). Prints the milliseconds from just before the process was started,
//       then ends the process.
//
// Output is one "key=value" per line, for scripts; nothing here judges a figure.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "damage-meter: %s\n", what.c_str());
    std::exit(2);
}

double realtimeNow()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double monotonicNow()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Reply<T> own(T *reply)
{
    return Reply<T>(reply, &std::free);
}

struct X
{
    xcb_connection_t *c = nullptr;
    xcb_screen_t *screen = nullptr;
    uint8_t damageEvent = 0; // first event code of the DAMAGE extension
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;

    X()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            fail("cannot open the display");
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
        if (!ext || !ext->present)
            fail("the X server has no DAMAGE extension");
        damageEvent = ext->first_event;
        // The protocol requires the version handshake before any other request.
        own(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        netWmName = atom("_NET_WM_NAME");
        utf8String = atom("UTF8_STRING");
    }

    xcb_atom_t atom(const char *name)
    {
        auto r = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::string property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
    {
        auto r = own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 256), nullptr));
        if (!r || r->format != 8)
            return {};
        return std::string(static_cast<const char *>(xcb_get_property_value(r.get())),
                           size_t(xcb_get_property_value_length(r.get())));
    }

    bool named(xcb_window_t w, const std::string &name)
    {
        return property(w, netWmName, utf8String) == name || property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == name;
    }

    std::vector<xcb_window_t> children(xcb_window_t w)
    {
        auto r = own(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!r)
            return {};
        const xcb_window_t *kids = xcb_query_tree_children(r.get());
        return std::vector<xcb_window_t>(kids, kids + xcb_query_tree_children_length(r.get()));
    }

    std::optional<xcb_get_window_attributes_reply_t> attributes(xcb_window_t w)
    {
        auto r = own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!r)
            return std::nullopt;
        return *r;
    }

    // The first viewable window below `from` (depth first) that bears `name`.
    xcb_window_t findViewable(xcb_window_t from, const std::string &name)
    {
        for (xcb_window_t w : children(from)) {
            const auto a = attributes(w);
            if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            if (named(w, name))
                return w;
            if (xcb_window_t found = findViewable(w, name))
                return found;
        }
        return XCB_NONE;
    }

    // Damage on a window also reports drawing into the windows inside it (an Xt
    // clock draws into a child), so one subscription covers a whole client window.
    void subscribe(xcb_window_t w)
    {
        xcb_damage_create(c, xcb_generate_id(c), w, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    }

    // Whether the window's visible pixels (as far as they are on the screen) are
    // anything but one flat colour.
    bool showsSomething(xcb_window_t w)
    {
        auto geo = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        auto at = own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, screen->root, 0, 0), nullptr));
        if (!geo || !at)
            return false;
        // Read from the root window, which never fails for a rectangle on the screen.
        const int x0 = std::max(0, int(at->dst_x)), y0 = std::max(0, int(at->dst_y));
        const int x1 = std::min(int(screen->width_in_pixels), at->dst_x + int(geo->width));
        const int y1 = std::min(int(screen->height_in_pixels), at->dst_y + int(geo->height));
        if (x1 <= x0 || y1 <= y0)
            return false;
        auto img = own(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(x0), int16_t(y0),
                             uint16_t(x1 - x0), uint16_t(y1 - y0), ~0u),
            nullptr));
        if (!img)
            return false;
        const uint8_t *data = xcb_get_image_data(img.get());
        const int length = xcb_get_image_data_length(img.get());
        if (img->depth < 24 || length < 4)
            return false; // the benchmark's servers are all 24-bit; other depths are not read
        const uint32_t first = (data[0] | data[1] << 8 | data[2] << 16);
        for (int i = 4; i + 3 < length; i += 4)
            if (uint32_t(data[i] | data[i + 1] << 8 | data[i + 2] << 16) != first)
                return true;
        return false;
    }
};

struct Options
{
    std::string name;
    xcb_window_t id = XCB_NONE;
    int seconds = 120;
    pid_t pid = 0;
    double groupMs = 15.0;
    double waitS = 10.0;
    bool offsets = false;
    bool startup = false;
    double timeoutS = 30.0;
    std::vector<char *> command;
};

Options parse(int argc, char **argv)
{
    Options o;
    auto value = [&](int &i) -> const char * {
        if (i + 1 >= argc)
            fail(std::string("missing value after ") + argv[i]);
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--name")
            o.name = value(i);
        else if (a == "--id")
            o.id = xcb_window_t(std::strtoul(value(i), nullptr, 0));
        else if (a == "--seconds")
            o.seconds = std::atoi(value(i));
        else if (a == "--pid")
            o.pid = pid_t(std::atoi(value(i)));
        else if (a == "--group-ms")
            o.groupMs = std::atof(value(i));
        else if (a == "--wait")
            o.waitS = std::atof(value(i));
        else if (a == "--offsets")
            o.offsets = true;
        else if (a == "--startup") {
            o.startup = true;
            o.name = value(i);
        } else if (a == "--timeout")
            o.timeoutS = std::atof(value(i));
        else if (a == "--") {
            for (++i; i < argc; ++i)
                o.command.push_back(argv[i]);
        } else
            fail("unknown argument " + a + " (see the comment at the top of damage-meter.cpp)");
    }
    if (o.startup && o.command.empty())
        fail("--startup needs a command after --");
    if (!o.startup && o.name.empty() && o.id == XCB_NONE)
        fail("give --name NAME, --id WINDOW or --startup NAME -- COMMAND");
    if (o.seconds < 1)
        fail("--seconds must be at least 1");
    o.command.push_back(nullptr);
    return o;
}

// Waits for X events until `deadline` (CLOCK_REALTIME) and hands each one, with
// the time it was read, to `handle`; stops early when `handle` returns false.
template<typename Handler>
bool pump(X &x, double deadline, Handler handle)
{
    const int fd = xcb_get_file_descriptor(x.c);
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(x.c)) {
            const double t = realtimeNow();
            const bool more = handle(e, t);
            std::free(e);
            if (!more)
                return false;
        }
        if (xcb_connection_has_error(x.c))
            fail("lost the X connection");
        const double left = deadline - realtimeNow();
        if (left <= 0)
            return true;
        pollfd p {fd, POLLIN, 0};
        // Whole milliseconds would make the loop spin through the last one.
        poll(&p, 1, int(std::ceil(left * 1000.0)));
    }
}

// ---- the process's cost, from /proc ----

struct ProcSample
{
    bool ok = false;
    double cpuTicks = 0;      // utime + stime, in clock ticks
    double runNs = 0;         // sum over threads of the scheduler's run time, ns
    double voluntary = 0;     // context switches because a thread blocked (then woke)
    double involuntary = 0;   // context switches because a thread was preempted
};

std::string slurp(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

double statusField(const std::string &status, const std::string &key)
{
    const auto at = status.find("\n" + key + ":");
    return at == std::string::npos ? -1 : std::atof(status.c_str() + at + key.size() + 2);
}

ProcSample sampleProcess(pid_t pid)
{
    ProcSample s;
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const auto paren = stat.rfind(')');
    if (paren == std::string::npos)
        return s;
    // After the command's closing parenthesis: field 3 (state) ... 14 utime, 15 stime.
    std::istringstream fields(stat.substr(paren + 2));
    std::string f;
    for (int field = 3; field <= 15 && fields >> f; ++field)
        if (field == 14 || field == 15)
            s.cpuTicks += std::atof(f.c_str());
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR *d = opendir(tasks.c_str())) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string dir = tasks + "/" + e->d_name;
            s.runNs += std::atof(slurp(dir + "/schedstat").c_str());
            const std::string status = "\n" + slurp(dir + "/status");
            s.voluntary += std::max(0.0, statusField(status, "voluntary_ctxt_switches"));
            s.involuntary += std::max(0.0, statusField(status, "nonvoluntary_ctxt_switches"));
        }
        closedir(d);
    }
    s.ok = true;
    return s;
}

// ---- timekeeping ----

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return NAN;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least p of the values at or below it.
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

int timekeeping(const Options &o)
{
    X x;
    xcb_window_t target = o.id;
    const double giveUp = realtimeNow() + o.waitS;
    while (target == XCB_NONE) {
        target = x.findViewable(x.screen->root, o.name);
        if (target == XCB_NONE) {
            if (realtimeNow() > giveUp)
                fail("no viewable window named \"" + o.name + "\"");
            usleep(50 * 1000);
        }
    }
    x.subscribe(target);
    xcb_flush(x.c);

    std::vector<double> events; // CLOCK_REALTIME of each damage event
    auto collect = [&](xcb_generic_event_t *e, double t) {
        if ((e->response_type & 0x7f) == x.damageEvent + XCB_DAMAGE_NOTIFY)
            events.push_back(t);
        return true;
    };

    // Whole wall-clock seconds [first, first + N), starting after a settling second.
    // The process is sampled half a second before the window opens and before it
    // closes: the window then holds exactly N ticks of a clock that ticks near the
    // boundary, whichever side of it a tick lands.
    const double first = std::floor(realtimeNow()) + 2.0;
    const double last = first + o.seconds;
    pump(x, first - 0.5, collect);
    const ProcSample before = o.pid ? sampleProcess(o.pid) : ProcSample {};
    pump(x, last - 0.5, collect);
    const ProcSample after = o.pid ? sampleProcess(o.pid) : ProcSample {};
    const std::string status = o.pid ? "\n" + slurp("/proc/" + std::to_string(o.pid) + "/status") : "";
    pump(x, last, collect);

    // One update: a run of events each within groupMs of the one before.
    std::vector<double> updates;
    double previous = -1e9;
    for (double t : events) {
        if (t - previous > o.groupMs / 1000.0)
            updates.push_back(t);
        previous = t;
    }
    std::vector<double> offsets;
    std::map<long long, int> perSecond;
    for (double t : updates) {
        if (t < first || t >= last)
            continue;
        const double second = std::floor(t);
        offsets.push_back((t - second) * 1000.0);
        ++perSecond[(long long)second];
    }
    int missed = 0, doubled = 0;
    for (long long s = (long long)first; s < (long long)last; ++s) {
        const int n = perSecond.count(s) ? perSecond[s] : 0;
        missed += n == 0;
        doubled += n > 1;
    }

    std::printf("window=0x%x\nfirst_second=%.0f\nseconds=%d\nupdates=%zu\n", target, first, o.seconds,
                offsets.size());
    std::printf("offset_median_ms=%.2f\noffset_p99_ms=%.2f\noffset_max_ms=%.2f\n", percentile(offsets, 0.5),
                percentile(offsets, 0.99), offsets.empty() ? NAN : *std::max_element(offsets.begin(), offsets.end()));
    std::printf("seconds_without_update=%d\nseconds_with_several_updates=%d\n", missed, doubled);
    if (o.offsets) {
        // Each update's offset, then every damage event as its time since the
        // window opened, for a look at how the events of one update spread.
        std::printf("offsets_ms=");
        for (size_t i = 0; i < offsets.size(); ++i)
            std::printf("%s%.2f", i ? "," : "", offsets[i]);
        std::printf("\nevents_ms=");
        const char *separator = "";
        for (double t : events)
            if (t >= first && t < last) {
                std::printf("%s%.2f", separator, (t - first) * 1000.0);
                separator = ",";
            }
        std::printf("\n");
    }
    if (o.pid) {
        if (!before.ok || !after.ok)
            fail("process " + std::to_string(o.pid) + " went away during the measurement");
        const double minutes = (o.seconds) / 60.0;
        const double tick = double(sysconf(_SC_CLK_TCK));
        std::printf("cpu_ms_per_min=%.1f\n", (after.cpuTicks - before.cpuTicks) * 1000.0 / tick / minutes);
        std::printf("cpu_precise_ms_per_min=%.2f\n", (after.runNs - before.runNs) / 1e6 / minutes);
        std::printf("wakeups_per_s=%.2f\n", (after.voluntary - before.voluntary) / o.seconds);
        std::printf("preemptions_per_s=%.2f\n", (after.involuntary - before.involuntary) / o.seconds);
        std::printf("vmrss_kib=%.0f\nvmhwm_kib=%.0f\nthreads=%.0f\n", statusField(status, "VmRSS"),
                    statusField(status, "VmHWM"), statusField(status, "Threads"));
    }
    return 0;
}

// ---- start-up ----

void stopChild(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

int startup(const Options &o)
{
    X x;
    // Each new top-level window is watched from its creation, before it can be
    // mapped or drawn into. Windows that were there before the launch are not the
    // new client's.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, x.screen->root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(x.c);
    auto watch = [&](xcb_window_t w) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(x.c, w, XCB_CW_EVENT_MASK, &mask);
        x.subscribe(w);
        xcb_flush(x.c);
    };

    const double launchedMono = monotonicNow();
    const double launchedReal = realtimeNow();
    const pid_t child = fork();
    if (child < 0)
        fail("fork failed");
    if (child == 0) {
        execvp(o.command[0], o.command.data());
        std::fprintf(stderr, "damage-meter: cannot run %s: %s\n", o.command[0], std::strerror(errno));
        _exit(127);
    }

    double mappedMs = NAN, shownMs = NAN;
    const bool timedOut = pump(x, launchedReal + o.timeoutS, [&](xcb_generic_event_t *e, double) {
        const double ms = (monotonicNow() - launchedMono) * 1000.0;
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            watch(reinterpret_cast<xcb_create_notify_event_t *>(e)->window);
        } else if (type == XCB_MAP_NOTIFY) {
            auto *me = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (std::isnan(mappedMs) && me->event == me->window && x.named(me->window, o.name))
                mappedMs = ms;
        } else if (type == x.damageEvent + XCB_DAMAGE_NOTIFY) {
            auto *de = reinterpret_cast<xcb_damage_notify_event_t *>(e);
            // A window manager's frame reports the client's drawing too, but it is
            // not the named window.
            if (x.named(de->drawable, o.name) && x.showsSomething(de->drawable)) {
                shownMs = ms;
                return false;
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            fail(std::string(o.command[0]) + " ended before showing a window named \"" + o.name + "\"");
        return true;
    });
    stopChild(child);
    if (timedOut)
        fail("no window named \"" + o.name + "\" showed anything within the timeout");
    std::printf("mapped_ms=%.1f\nstartup_ms=%.1f\n", mappedMs, shownMs);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    return o.startup ? startup(o) : timekeeping(o);
}
