// Drives the compositor's pointer the way a mouse would, through the
// wlr-virtual-pointer protocol: vpointer WIDTHxHEIGHT reads lines of commands
// from its input, each command "move X Y" (a point of the output), "down
// BUTTON", "up BUTTON" or "click BUTTON" (BUTTON: left or right), and prints
// "done" once the compositor has handled a line. One pointer for the whole
// run: a pointer that goes away takes the pointer's focus with it, as an
// unplugged mouse does.
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both stay null until global() binds them during main's first roundtrip; main checks them before
// it creates the pointer.
wl_seat *seat = nullptr;
zwlr_virtual_pointer_manager_v1 *manager = nullptr;

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
// The entry must exist even though it does nothing: libwayland aborts when an event arrives for a
// listener slot that is null.
void globalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// Milliseconds cut to the 32 bits the protocol carries, so the value wraps about every 49.7 days.
// Wayland timestamps have no fixed starting point, so a steady clock will do.
uint32_t now()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

[[noreturn]] void usage()
{
    std::fputs("usage: vpointer WIDTHxHEIGHT, with lines of: {move X Y | down BUTTON | up BUTTON | click BUTTON}...\n",
               stderr);
    std::exit(2);
}

// Turns a name into the kernel's input event code, which is what the button request carries. An
// unknown name ends the program through usage(), whose [[noreturn]] lets this function end without
// a value.
uint32_t button(const std::string &name)
{
    if (name == "left")
        return BTN_LEFT;
    if (name == "right")
        return BTN_RIGHT;
    usage();
}

} // namespace

int main(int argc, char **argv)
{
    unsigned width = 0, height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%ux%u", &width, &height) != 2)
        usage();
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("vpointer: no Wayland compositor\n", stderr);
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // global() runs inside this roundtrip; without it both pointers would still be null at the
    // check below.
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        std::fputs("vpointer: the compositor offers no virtual pointer\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string word; words >> word;)
            args.push_back(word);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string &command = args[i];
            // Both operands must be there: "move 10 20" has 3 words, and 0 + 2 < 3 holds; "move
            // 10" fails with 2 < 2 and ends in usage().
            if (command == "move" && i + 2 < args.size()) {
                // Width and height are the extents X and Y are measured against: with 1920x1080,
                // "move 960 540" lands in the middle of the output.
                zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), uint32_t(std::stoi(args[i + 1])),
                                                        uint32_t(std::stoi(args[i + 2])), width, height);
                i += 2;
            } else if ((command == "down" || command == "up" || command == "click") && i + 1 < args.size()) {
                const uint32_t which = button(args[++i]);
                // A click passes both this test and the "down" test below, so it sends a press and
                // then a release.
                if (command != "up")
                    zwlr_virtual_pointer_v1_button(pointer, now(), which, WL_POINTER_BUTTON_STATE_PRESSED);
                // The press gets a frame of its own, handled by the compositor before the release
                // is sent.
                if (command == "click") {
                    zwlr_virtual_pointer_v1_frame(pointer);
                    wl_display_roundtrip(display);
                }
                if (command != "down")
                    zwlr_virtual_pointer_v1_button(pointer, now(), which, WL_POINTER_BUTTON_STATE_RELEASED);
            } else {
                usage();
            }
            // The frame closes the group of events, and the roundtrip returns only after the
            // compositor has processed it, so "done" can be relied on.
            zwlr_virtual_pointer_v1_frame(pointer);
            wl_display_roundtrip(display);
        }
        std::printf("done\n");
        // Output to a pipe is buffered, so without the flush a script waiting for "done" would
        // hang.
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    // Sends the destroy requests and waits for them to be processed before the connection closes.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
