#include "support/test_database.h"

#include "common/app_settings.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/password_hash.h"
#include "support/server_test_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>
#include "data/database_error.h"

namespace {

// Building a database hashes the administrator's password, which is slow by
// design; build it once per test program and copy it for every test.
QString pristineDatabase()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pristine.DBQ"));
    if (!QFile::exists(path))
        DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    return path;
}

// The same once per test program on the server: a database every test
// database is copied from (CREATE DATABASE … TEMPLATE), dropped when the
// application object goes.
QString &pristineServerUrl()
{
    static QString url;
    return url;
}

void dropPristineServerDatabase()
{
    try {
        ServerTestDatabase::drop(pristineServerUrl());
    } catch (...) {
    }
    pristineServerUrl().clear();
}

QString pristineServerDatabase()
{
    QString &url = pristineServerUrl();
    if (url.isEmpty()) {
        const QString made = ServerTestDatabase::create();
        try {
            DatabaseBuilder::createSuppliedOnServer(made, AppSettings::builtInDefaultPassword());
        } catch (...) {
            ServerTestDatabase::drop(made);
            throw;
        }
        url = made;
        qAddPostRoutine(&dropPristineServerDatabase);
    }
    return ServerTestDatabase::nameOf(url);
}

} // namespace

TestDatabase::TestDatabase()
{
    if (!ServerTestDatabase::serverUrl().isEmpty()) {
        m_serverUrl = ServerTestDatabase::create(pristineServerDatabase());
        m_path = m_serverUrl;
        m_connection = std::make_unique<AdoConnection>(
            QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_connection->open(m_path);
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("QV.DBQ"));
    if (!QFile::copy(pristineDatabase(), m_path))
        throw DatabaseError(QStringLiteral("Cannot copy the test database to ") + m_path);
    m_connection = std::make_unique<AdoConnection>(
        QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_connection->open(m_path);
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    if (isServer()) {
        try {
            ServerTestDatabase::drop(m_serverUrl);
        } catch (...) {
        }
    }
}

namespace {

int insert(AdoConnection &connection, const QString &sql,
           const QList<QPair<QString, QVariant>> &values)
{
    AdoQuery query(connection);
    query.setText(sql);
    for (const auto &value : values) {
        AdoParameter &param = query.paramByName(value.first);
        const QVariant &v = value.second;
        if (v.typeId() == QMetaType::QDateTime)
            param.setValue(v.toDateTime());
        else if (v.typeId() == QMetaType::QByteArray)
            param.setBytes(v.toByteArray());
        else if (v.typeId() == QMetaType::Bool)
            param.setValue(v.toBool());
        else if (v.typeId() == QMetaType::Double)
            param.setValue(v.toDouble());
        else if (v.typeId() == QMetaType::Int)
            param.setValue(v.toInt());
        else
            param.setValue(v.toString());
    }
    query.execSql();
    return int(query.lastInsertId());
}

} // namespace

int TestDatabase::addFirm(const QString &name, bool mainFirm, bool active)
{
    return insert(connection(),
                  QStringLiteral("INSERT INTO Фирмы (Firm, FirmFullName, MainFirm, Active) "
                                 "VALUES (:Firm, :FirmFullName, :MainFirm, :Active)"),
                  {{QStringLiteral("Firm"), name},
                   {QStringLiteral("FirmFullName"), QString(QStringLiteral("ООО \"") + name + u'"')},
                   {QStringLiteral("MainFirm"), mainFirm},
                   {QStringLiteral("Active"), active}});
}

int TestDatabase::addClient(const QString &name, int groupId, bool active)
{
    return insert(connection(),
                  QStringLiteral("INSERT INTO Клиенты (Организация, ПолноеНаим, Группа_ID, Активно) "
                                 "VALUES (:Организация, :ПолноеНаим, :Группа_ID, :Активно)"),
                  {{QStringLiteral("Организация"), name},
                   {QStringLiteral("ПолноеНаим"), name},
                   {QStringLiteral("Группа_ID"), groupId},
                   {QStringLiteral("Активно"), active}});
}

int TestDatabase::addTemplate(const QString &name, const QByteArray &document, const QString &fileName)
{
    return insert(connection(),
                  QStringLiteral("INSERT INTO Шаблоны (Шаблон, Бланк, Описание) VALUES (:Шаблон, :Бланк, :Описание)"),
                  {{QStringLiteral("Шаблон"), name},
                   {QStringLiteral("Бланк"), document},
                   {QStringLiteral("Описание"), fileName}});
}

int TestDatabase::addGroup(const QString &name)
{
    return insert(connection(), QStringLiteral("INSERT INTO Группы (Наименование) VALUES (:Наименование)"),
                  {{QStringLiteral("Наименование"), name}});
}

int TestDatabase::addUser(const QString &fullName, const QString &login, const QString &password, int statusId)
{
    return insert(connection(),
                  QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Пароль, Статус_ID) "
                                 "VALUES (:ФИО, :Логин, :Пароль, :Статус_ID)"),
                  {{QStringLiteral("ФИО"), fullName},
                   {QStringLiteral("Логин"), login},
                   {QStringLiteral("Пароль"), PasswordHash::hash(password)},
                   {QStringLiteral("Статус_ID"), statusId}});
}

int TestDatabase::addContract(int firmId, int clientId, int templateId, int number,
                              const QDateTime &date, double amount, int authorId)
{
    return insert(connection(),
                  QStringLiteral("INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID) "
                                 "VALUES (:Фирма_ID, :Клиент_ID, :Шаблон_ID, :НомерДок, :ДатаДок, :СуммаДок, :Автор_ID)"),
                  {{QStringLiteral("Фирма_ID"), firmId},
                   {QStringLiteral("Клиент_ID"), clientId},
                   {QStringLiteral("Шаблон_ID"), templateId},
                   {QStringLiteral("НомерДок"), number},
                   {QStringLiteral("ДатаДок"), date},
                   {QStringLiteral("СуммаДок"), amount},
                   {QStringLiteral("Автор_ID"), authorId}});
}

int TestDatabase::addVariable(int templateId, const QString &name, const QString &code, const QString &valuesList)
{
    return insert(connection(),
                  QStringLiteral("INSERT INTO Переменные (Шаблон_ID, VarName, VarCode, ValuesList) "
                                 "VALUES (:Шаблон_ID, :VarName, :VarCode, :ValuesList)"),
                  {{QStringLiteral("Шаблон_ID"), templateId},
                   {QStringLiteral("VarName"), name},
                   {QStringLiteral("VarCode"), code},
                   {QStringLiteral("ValuesList"), valuesList}});
}

void TestDatabase::setValue(int contractId, int variableId, const QString &value)
{
    insert(connection(),
           QStringLiteral("INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) "
                          "VALUES (:Контракт_ID, :Переменная_ID, :Значение)"),
           {{QStringLiteral("Контракт_ID"), contractId},
            {QStringLiteral("Переменная_ID"), variableId},
            {QStringLiteral("Значение"), value}});
}
