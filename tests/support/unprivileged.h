#pragma once

// For the helper processes of the tests: as root, file permissions stop nothing,
// so a helper that must meet them drops to the unprivileged account first.
// Windows has no such account to become: there these report failure, and the
// tests that need them skip.

#include <QString>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <vector>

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
// Becomes the user "UID:GID[:GROUP,GROUP...]" for good: numbers, so the tests
// can play several users who need no account of their own.
inline bool becomeUser(const QString &user)
{
    const QStringList parts = user.split(u':');
    std::vector<gid_t> groups;
    for (const QString &group : parts.value(2).split(u',', Qt::SkipEmptyParts))
        groups.push_back(gid_t(group.toUInt()));
    return parts.size() >= 2 && setgroups(groups.size(), groups.data()) == 0
        && setgid(gid_t(parts[1].toUInt())) == 0 && setuid(uid_t(parts[0].toUInt())) == 0;
}
#else
inline bool dropToNobody(bool)
{
    return false;
}

inline bool becomeUser(const QString &)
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
