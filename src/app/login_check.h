#pragma once

#include "app/current_user.h"

#include <optional>

class AdoConnection;

// Checks a login and password against Пользователи. The login is compared
// without regard to letter case (as the database compares names), the
// password exactly, against its stored hash.
namespace LoginCheck {

std::optional<CurrentUser> authenticate(AdoConnection &connection, const QString &login,
                                        const QString &password);

} // namespace LoginCheck
