#pragma once

#include "common/expected.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AdoConnection;

struct VariableRecord
{
    int id = 0;
    int templateId = 0;
    QString name;      // VarName
    QString code;      // VarCode: the placeholder with its dollar signs
    QStringList values;
};

// The template variables of Переменные. Names are stored without blanks at
// their ends and may not be blank; codes follow VariableCode's rule. Names
// and codes are unique across all templates (letter case aside), checked in
// that order, on creation and on every change; every name and code is
// bound as a parameter.
class VariableStore
{
public:
    explicit VariableStore(AdoConnection &connection);

    // ValuesList: each value followed by CR LF, the last one too.
    static QString joinValues(const QStringList &values);
    // Split at CR LF, CR or LF; empty lines are no values.
    static QStringList splitValues(const QString &stored);
    // What the code field may not be left at: nothing between the dollars.
    static QString emptyCode() { return QStringLiteral("$$"); }

    // The template's variables in the order they were made.
    QList<VariableRecord> forTemplate(int templateId) const;
    std::optional<VariableRecord> byId(int id) const;

    // Returns the new ID.
    Expected<int> create(int templateId, const QString &name, const QString &code,
                         const QStringList &values);
    Outcome update(int id, const QString &name, const QString &code, const QStringList &values);
    void remove(int id);

private:
    Outcome check(const QString &name, const QString &code, int exceptId) const;
    bool taken(const QString &column, const QString &text, int exceptId) const;

    AdoConnection &m_connection;
};
