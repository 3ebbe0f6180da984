#pragma once

#include <QMetaType>
#include <QString>

// The user who logged in; fixed for the whole run.
struct CurrentUser
{
    int id = 0;
    QString fullName;
    QString status; // Статус_ID as text

    // Only status 1 has full rights; anything else, no status included, is
    // restricted.
    bool isRestricted() const { return status != QStringLiteral("1"); }
};

Q_DECLARE_METATYPE(CurrentUser)
