#pragma once

// What the clock does, as against how it looks: the options of the settings
// dialog's group "Chování" that change how the clock takes the mouse and when
// it shows. The settings file keeps them (StoredClock), the clock window's
// BehaviourOptions carry them out, and the dialog shows and changes them.
struct ClockBehaviour
{
    bool mouseThrough = false;       // clicks and the wheel go to the window beneath
    bool lockPosition = false;       // a drag moves nothing
    bool hideOverFullScreen = false; // hidden while a full-screen window is active on its monitor

    bool operator==(const ClockBehaviour &) const = default;
};
