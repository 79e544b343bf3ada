#include "ownenvironment.h"

namespace Platform {

// Windows starts a program run as another user (runas, "Run as administrator"
// with another account) with that account's own profile and environment.
void useOwnEnvironment() {}

} // namespace Platform
