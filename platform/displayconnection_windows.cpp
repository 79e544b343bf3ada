#include "displayconnection.h"

namespace Platform {

// Windows has one way to its desktop.
void chooseDisplayConnection() {}

// Windows always has its desktop.
QString displayProblem() { return {}; }

} // namespace Platform
