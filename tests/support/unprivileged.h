#pragma once

// For the helper processes of the tests: as root, file permissions stop nothing,
// so a helper that must meet them drops to the unprivileged account first.
// Windows has no such account to become: there these report failure, and the
// tests that need them skip.

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

inline bool dropToNobody(bool effectiveOnly)
{
    if (geteuid() != 0)
        return true;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody || setgroups(0, nullptr) != 0)
        return false;
    if (effectiveOnly)
        return setegid(nobody->pw_gid) == 0 && seteuid(nobody->pw_uid) == 0;
    return setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
}
#else
inline bool dropToNobody(bool)
{
    return false;
}
#endif

// Drops to the unprivileged account for good.
inline bool becomeNobody()
{
    return dropToNobody(/*effectiveOnly=*/false);
}

// Only the effective user becomes nobody; the real user stays root, as in a
// program installed set-user-ID. What it may do is what nobody may do.
inline bool actAsNobody()
{
    return dropToNobody(/*effectiveOnly=*/true);
}
