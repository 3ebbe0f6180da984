#pragma once

#include "data/ado_connection.h"

#include <QTemporaryDir>

#include <memory>

// A fresh database built from the schema in a temporary folder, with the
// statuses and the administrator (password "sepadmin"), opened on a
// connection of its own. When the tests run on a PostgreSQL server (see
// server_test_database.h) it is a database of its own on that server,
// path() is its URL, and it is dropped at the end.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();

    AdoConnection &connection() { return *m_connection; }
    QString path() const { return m_path; }
    bool isServer() const { return !m_serverUrl.isEmpty(); }
    QString folder() const { return m_dir.path(); }

    // Inserts rows for fixtures; return the new ID.
    int addFirm(const QString &name, bool mainFirm = false, bool active = true);
    int addClient(const QString &name, int groupId = 0, bool active = true);
    int addTemplate(const QString &name, const QByteArray &document = {},
                    const QString &fileName = QStringLiteral("Договор.doc"));
    int addGroup(const QString &name);
    int addUser(const QString &fullName, const QString &login, const QString &password, int statusId);
    int addContract(int firmId, int clientId, int templateId, int number,
                    const QDateTime &date, double amount, int authorId = 1);
    int addVariable(int templateId, const QString &name, const QString &code,
                    const QString &valuesList = {});
    void setValue(int contractId, int variableId, const QString &value);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_serverUrl;
    std::unique_ptr<AdoConnection> m_connection;
};
