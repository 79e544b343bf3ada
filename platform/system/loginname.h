#pragma once

#include <QString>

namespace Platform {

// The login name of the user running the program (the effective user), or an
// empty text when the system cannot tell.
QString loginName();

} // namespace Platform
