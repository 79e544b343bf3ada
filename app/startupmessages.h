#pragma once

// Qt aborts when it cannot reach the display, after a few lines about platform
// plugins. While one of these exists (around making the application object),
// Qt's messages are held back. Should Qt give up, the user gets one line saying
// why and the program ends with exit code 1; otherwise the held messages are
// passed on as they came. This costs nothing when the display is there, unlike
// a trial connection before every start.
class HeldStartupMessages
{
public:
    HeldStartupMessages();
    ~HeldStartupMessages();

    HeldStartupMessages(const HeldStartupMessages &) = delete;
    HeldStartupMessages &operator=(const HeldStartupMessages &) = delete;
};
