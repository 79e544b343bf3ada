/*
 * Opens a short-lived Wayland connection of its own, has the registry listener note one global's
 * version in a local int, and closes the connection before returning.
 */
#include "waylandregistry.h"

#include <wayland-client.h>

#include <cstring>

namespace {

void global(void *data, wl_registry *, uint32_t, const char *interface, uint32_t version)
{
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0)
        *static_cast<int *>(data) = int(version);
}

void globalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

} // namespace

namespace Platform::Wayland {

std::optional<int> layerShellVersionOffered()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    int version = 0;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &version);
    // Blocks until the compositor has handled the registry request, so global() has run for what
    // it lists before version is read.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return version;
}

} // namespace Platform::Wayland
