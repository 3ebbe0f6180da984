#pragma once

#include "common/expected.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AdoConnection;

struct UserRecord
{
    int id = 0;
    QString fullName;   // ФИО
    QString login;      // Логин
    int statusId = 0;   // Статус_ID
    QString statusName; // Статусы.Название; empty when the status is unknown
};

// What the user card hands over for saving.
struct UserDraft
{
    QString fullName;
    QString login;
    QString password; // as typed; on update an empty one keeps the stored hash
    QString statusName;
};

// The rows of Пользователи. Full names and logins are stored without
// blanks at their ends and may not be blank. Passwords are stored as
// hashes (PasswordHash); names are compared as the database compares them
// (without regard to letter case) and always bound as parameters. Status 1 gives full rights;
// the register never leaves the database without a user holding it.
// Refusals come back as failures with the sentence of UserMessages;
// database errors are thrown.
class UserStore
{
public:
    static constexpr int kFullRights = 1;

    explicit UserStore(AdoConnection &connection);

    // Full names, as the list window shows them.
    QStringList fullNames() const;
    // Every user, in login order, with the status name.
    QList<UserRecord> all() const;
    // Status names in the order the database returns them.
    QStringList statusNames() const;
    // The status's ID, or 0 when there is no such status.
    int statusId(const QString &name) const;

    std::optional<UserRecord> byFullName(const QString &fullName) const;
    std::optional<UserRecord> byLogin(const QString &login) const;

    // A new user: every field and a known status required; neither the
    // login nor the full name may be taken. Returns the new ID.
    Expected<int> create(const UserDraft &draft);
    // The login is kept; the full name may not be another user's; the last
    // user with full rights keeps them.
    Outcome update(int id, const UserDraft &draft);
    Outcome setPassword(const QString &login, const QString &password);
    // Removes every user of that full name; refused for the logged-in user
    // (currentUserId) and for the last user with full rights.
    Outcome removeByFullName(const QString &fullName, int currentUserId);
    Outcome removeByLogin(const QString &login, int currentUserId);

private:
    Outcome removeIds(const QList<int> &ids, int currentUserId);
    QList<UserRecord> select(const QString &where, const QString &parameter, const QString &value) const;
    bool othersWithFullRights(const QList<int> &exceptIds) const;

    AdoConnection &m_connection;
};
