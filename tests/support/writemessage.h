#pragma once

#include "exception.h"

#include <QString>

// What a write through the store said: the message of the Exception it threw,
// or nothing when it wrote. For tests that compare the refusal's text.
template<typename Write>
QString writeMessage(Write &&write)
{
    try {
        write();
    } catch (const Exception &e) {
        return e.Message;
    }
    return {};
}
