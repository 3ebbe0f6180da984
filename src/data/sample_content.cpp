/*
 * Inserts the sample template, then its one variable, which is linked to the template by the
 * template's new ID. One query object is reused for both statements, so they run in this order on
 * the caller's connection and inside its transaction.
 */
#include "data/sample_content.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/sample_template.h"

namespace SampleContent {

void install(AdoConnection &connection)
{
    AdoQuery query(connection);
    query.add(QStringLiteral("INSERT INTO Шаблоны (Шаблон, Бланк, Описание)"));
    query.add(QStringLiteral("VALUES (:Шаблон, :Бланк, :Описание)"));
    query.paramByName(QStringLiteral("Шаблон")).setValue(SampleTemplate::name());
    query.paramByName(QStringLiteral("Бланк")).setBytes(SampleTemplate::document());
    query.paramByName(QStringLiteral("Описание")).setValue(SampleTemplate::fileName());
    query.execSql();
    // The new ID is read right after the first insert, before clear() and the second statement
    // reuse the query.
    const int templateId = int(query.lastInsertId());

    // Allowed values are kept one per line, every line ended by CR LF.
    QString valuesList;
    // Three values a, b and c become "a\r\nb\r\nc\r\n"; an empty list stores empty text.
    for (const QString &value : SampleTemplate::variableValues())
        valuesList += value + QStringLiteral("\r\n");

    // The query is emptied so the second statement is built from scratch with add() and its own
    // parameters.
    query.clear();
    query.add(QStringLiteral("INSERT INTO Переменные (Шаблон_ID, VarName, VarCode, ValuesList)"));
    query.add(QStringLiteral("VALUES (:Шаблон_ID, :VarName, :VarCode, :ValuesList)"));
    query.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    query.paramByName(QStringLiteral("VarName")).setValue(SampleTemplate::variableName());
    query.paramByName(QStringLiteral("VarCode")).setValue(SampleTemplate::variableCode());
    query.paramByName(QStringLiteral("ValuesList")).setValue(valuesList);
    query.execSql();
}

} // namespace SampleContent
