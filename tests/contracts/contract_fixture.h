#pragma once

#include "data/ado_query.h"
#include "support/test_database.h"

#include <QDateTime>
#include <QString>

// What the contract tests share: a database with a firm, two clients and
// two templates, and counting what was written.
struct ContractFixture
{
    TestDatabase db;
    int firm = 0;
    int client = 0;
    int otherClient = 0;
    int plain = 0;       // a template without variables
    int withVars = 0;    // a template with two variables
    int place = 0;       // its variable with allowed values
    int term = 0;        // its free-text variable

    ContractFixture()
    {
        firm = db.addFirm(QStringLiteral("Альфа"));
        db.addFirm(QStringLiteral("Гамма"));
        client = db.addClient(QStringLiteral("Бета"));
        otherClient = db.addClient(QStringLiteral("Дельта"));
        plain = db.addTemplate(QStringLiteral("Акт"));
        withVars = db.addTemplate(QStringLiteral("Договор поставки"));
        place = db.addVariable(withVars, QStringLiteral("Место"), QStringLiteral("$МЕСТО$"),
                               QStringLiteral("Москва\r\nТверь\r\n"));
        term = db.addVariable(withVars, QStringLiteral("Срок"), QStringLiteral("$СРОК$"));
    }

    int count(const QString &table, const QString &where = QString())
    {
        AdoQuery query(db.connection());
        query.setText(QStringLiteral("SELECT count(*) AS N FROM ") + table
                      + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        query.open();
        return query.fieldByName(QStringLiteral("N")).asInteger();
    }

    QString text(const QString &sql)
    {
        AdoQuery query(db.connection());
        query.setText(sql);
        query.open();
        return query.eof() ? QString() : query.fieldByName(QStringLiteral("V")).asString();
    }

    void exec(const QString &sql)
    {
        AdoQuery query(db.connection());
        query.setText(sql);
        query.execSql();
    }
};
