/*
 * Asks the password database for the name behind the effective user id.
 */
#include "loginname.h"

#include <pwd.h>
#include <unistd.h>

namespace Platform {

QString loginName()
{
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace Platform
