#include "templates/variable_store.h"

#include "templates/template_messages.h"
#include "templates/variable_code.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"

#include <QRegularExpression>

namespace {

VariableRecord readRecord(const AdoQuery &query)
{
    return VariableRecord{query.fieldByName(QStringLiteral("ID")).asInteger(),
                          query.fieldByName(QStringLiteral("Шаблон_ID")).asInteger(),
                          query.fieldByName(QStringLiteral("VarName")).asString(),
                          query.fieldByName(QStringLiteral("VarCode")).asString(),
                          VariableStore::splitValues(query.fieldByName(QStringLiteral("ValuesList")).asString())};
}

} // namespace

VariableStore::VariableStore(AdoConnection &connection)
    : m_connection(connection)
{
}

QString VariableStore::joinValues(const QStringList &values)
{
    QString stored;
    for (const QString &value : values)
        stored += value + QStringLiteral("\r\n");
    return stored;
}

QStringList VariableStore::splitValues(const QString &stored)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return stored.split(lineBreak, Qt::SkipEmptyParts);
}

QList<VariableRecord> VariableStore::forTemplate(int templateId) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT * FROM Переменные WHERE Шаблон_ID=:Шаблон_ID ORDER BY ID"));
    query.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    query.open();
    QList<VariableRecord> records;
    for (; !query.eof(); query.next())
        records.append(readRecord(query));
    return records;
}

std::optional<VariableRecord> VariableStore::byId(int id) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT * FROM Переменные WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    if (query.eof())
        return std::nullopt;
    return readRecord(query);
}

bool VariableStore::taken(const QString &column, const QString &text, int exceptId) const
{
    AdoQuery query(m_connection);
    // column is one of our two names, never the user's text.
    query.setText(QStringLiteral("SELECT ID FROM Переменные WHERE ") + column + QStringLiteral("=:Text AND ID<>:ID"));
    query.paramByName(QStringLiteral("Text")).setValue(text);
    query.paramByName(QStringLiteral("ID")).setValue(exceptId);
    query.open();
    return !query.eof();
}

Outcome VariableStore::check(const QString &name, const QString &code, int exceptId) const
{
    if (name.isEmpty())
        return Failure{TemplateMessages::incomplete()};
    if (const QString wrong = VariableCode::problem(code); !wrong.isEmpty())
        return Failure{wrong};
    // The name first: a variable repeating both hears about its name.
    if (taken(QStringLiteral("VarName"), name, exceptId))
        return Failure{TemplateMessages::duplicateVariableName()};
    if (taken(QStringLiteral("VarCode"), code, exceptId))
        return Failure{TemplateMessages::duplicateVariableCode()};
    return {};
}

Expected<int> VariableStore::create(int templateId, const QString &typedName, const QString &code,
                                    const QStringList &values)
{
    // Blanks around a name would make two names look alike in the lists.
    const QString name = typedName.trimmed();
    if (const Outcome ok = check(name, code, 0); !ok)
        return Failure{ok.error()};
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("INSERT INTO Переменные (Шаблон_ID, VarName, VarCode, ValuesList) "
                                 "VALUES (:Шаблон_ID, :VarName, :VarCode, :ValuesList)"));
    query.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    query.paramByName(QStringLiteral("VarName")).setValue(name);
    query.paramByName(QStringLiteral("VarCode")).setValue(code);
    query.paramByName(QStringLiteral("ValuesList")).setValue(joinValues(values));
    query.execSql();
    return int(query.lastInsertId());
}

Outcome VariableStore::update(int id, const QString &typedName, const QString &code, const QStringList &values)
{
    const QString name = typedName.trimmed();
    if (const Outcome ok = check(name, code, id); !ok)
        return ok;
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("UPDATE Переменные SET VarName=:VarName, VarCode=:VarCode, ValuesList=:ValuesList "
                                 "WHERE ID=:ID"));
    query.paramByName(QStringLiteral("VarName")).setValue(name);
    query.paramByName(QStringLiteral("VarCode")).setValue(code);
    query.paramByName(QStringLiteral("ValuesList")).setValue(joinValues(values));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    if (query.execSql() == 0)
        throw DatabaseError(QStringLiteral("Переменная с кодом %1 не найдена: возможно, её уже удалили.").arg(id));
    return {};
}

void VariableStore::remove(int id)
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("DELETE FROM Переменные WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.execSql();
}
