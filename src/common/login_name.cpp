/*
 * Reads the effective user's name with getpwuid_r into a 16384-byte buffer. A failed lookup or an
 * empty name falls back on $USER.
 */
#include "common/login_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString loginName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name
        && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}
