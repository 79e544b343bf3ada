#pragma once

#include <optional>

namespace Platform::Wayland {

// Connects to the compositor WAYLAND_DISPLAY names, once, and returns the
// version of zwlr_layer_shell_v1 its registry lists (0 when none); nothing when
// no compositor answered.
std::optional<int> layerShellVersionOffered();

} // namespace Platform::Wayland
