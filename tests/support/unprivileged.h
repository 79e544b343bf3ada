#pragma once

// For the helper processes of the tests: as root, file permissions stop nothing,
// so a helper that must meet them drops to the unprivileged account first.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

inline bool becomeNobody()
{
    if (geteuid() != 0)
        return true;
    const passwd *nobody = getpwnam("nobody");
    return nobody && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0
        && setuid(nobody->pw_uid) == 0;
}

// Only the effective user becomes nobody; the real user stays root, as in a
// program installed set-user-ID. What it may do is what nobody may do.
inline bool actAsNobody()
{
    if (geteuid() != 0)
        return true;
    const passwd *nobody = getpwnam("nobody");
    return nobody && setgroups(0, nullptr) == 0 && setegid(nobody->pw_gid) == 0
        && seteuid(nobody->pw_uid) == 0;
}
