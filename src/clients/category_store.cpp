#include "clients/category_store.h"

#include "common/russian_plural.h"

#include "clients/client_messages.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

CategoryStore::CategoryStore(AdoConnection &connection)
    : m_connection(connection)
{
}

QStringList CategoryStore::names() const
{
    return selectColumn(m_connection, QStringLiteral("SELECT Наименование FROM Группы"));
}

bool CategoryStore::exists(const QString &name) const
{
    return idOf(name).has_value();
}

std::optional<int> CategoryStore::idOf(const QString &name) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID FROM Группы WHERE Наименование=:Наименование ORDER BY ID"));
    query.paramByName(QStringLiteral("Наименование")).setValue(name);
    query.open();
    if (query.eof())
        return std::nullopt;
    return query.fieldByName(QStringLiteral("ID")).asInteger();
}

QString CategoryStore::nameOf(int id) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT Наименование FROM Группы WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    return query.fieldByName(QStringLiteral("Наименование")).asString();
}

QString CategoryStore::cleanName(const QString &typed)
{
    return typed.trimmed();
}

Expected<int> CategoryStore::create(const QString &typed)
{
    const QString name = cleanName(typed);
    if (name.isEmpty())
        return Failure{ClientMessages::emptyGroupName()};
    if (exists(name))
        return Failure{ClientMessages::duplicateGroup()};
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("INSERT INTO Группы (Наименование) VALUES (:Наименование)"));
    query.paramByName(QStringLiteral("Наименование")).setValue(name);
    query.execSql();
    return int(query.lastInsertId());
}

Outcome CategoryStore::rename(const QString &oldName, const QString &typed)
{
    const QString newName = cleanName(typed);
    if (newName.isEmpty())
        return Failure{ClientMessages::emptyGroupName()};
    if (newName == oldName)
        return {};
    // Compared as the database compares: a change of letter case alone
    // finds the category itself and is refused.
    if (exists(newName))
        return Failure{ClientMessages::duplicateGroup()};
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("UPDATE Группы SET Наименование=:Новое WHERE Наименование=:Наименование"));
    query.paramByName(QStringLiteral("Новое")).setValue(newName);
    query.paramByName(QStringLiteral("Наименование")).setValue(oldName);
    query.execSql();
    return {};
}

void CategoryStore::remove(const QString &name)
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("DELETE FROM Группы WHERE Наименование=:Наименование"));
    query.paramByName(QStringLiteral("Наименование")).setValue(name);
    query.execSql();
}

int CategoryStore::clientsUsing(const QString &name) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT COUNT(*) AS Число FROM Клиенты WHERE Группа_ID IN "
                                 "(SELECT ID FROM Группы WHERE Наименование=:Наименование)"));
    query.paramByName(QStringLiteral("Наименование")).setValue(name);
    query.open();
    return query.fieldByName(QStringLiteral("Число")).asInteger();
}

QString CategoryStore::removalQuestion(const QString &name) const
{
    const QString question = QStringLiteral("Вы действительно хотите удалить группу?");
    const int clients = clientsUsing(name);
    if (clients == 0)
        return question;
    const QString consequence = clients == 1
        ? QStringLiteral("Он останется в базе без категории: в журнале его нельзя будет отобрать по категории, а "
                         "его карточку можно будет сохранить, только выбрав ему новую категорию.")
        : QStringLiteral("Они останутся в базе без категории: в журнале их нельзя будет отобрать по категории, а "
                         "карточку такого клиента можно будет сохранить, только выбрав ему новую категорию.");
    return QStringLiteral("В категории «%1» %2. %3\n")
               .arg(name,
                    RussianPlural::count(clients, QStringLiteral("клиент"), QStringLiteral("клиента"),
                                         QStringLiteral("клиентов")),
                    consequence)
        + question;
}
