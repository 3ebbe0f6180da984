#include "templates/variable_code.h"

#include "templates/template_messages.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "documents/standard_placeholders.h"

#include <algorithm>

namespace VariableCode {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case u'\v': case u'\f': case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// A code that spans lines is shown on one.
QString oneLine(const QString &code)
{
    QString shown;
    for (const QChar c : code)
        shown += isLineBreak(c) ? QStringLiteral("⏎") : QString(c);
    return shown;
}

QString templateLabel(const Broken &broken)
{
    return broken.templateTitle.isEmpty()
               ? QStringLiteral("удалённый шаблон (код %1)").arg(broken.templateId)
               : QStringLiteral("«%1»").arg(broken.templateTitle);
}

} // namespace

QString fixedPlaceholder(const QString &code)
{
    // Generation searches letter case as it stands, so only the very text
    // of a fixed placeholder is taken.
    const QStringList fixed = StandardPlaceholders::allTexts();
    return fixed.contains(code) ? code : QString();
}

QString problem(const QString &code)
{
    if (code.isEmpty() || code == QStringLiteral("$$"))
        return TemplateMessages::incomplete();
    if (std::any_of(code.begin(), code.end(), isLineBreak))
        return TemplateMessages::codeLineBreak();
    if (code.size() < 3 || !code.startsWith(u'$') || !code.endsWith(u'$'))
        return TemplateMessages::codeNotDelimited(code);
    const QString name = code.mid(1, code.size() - 2);
    if (name.trimmed().isEmpty())
        return TemplateMessages::codeNameBlank();
    if (name.contains(u'$'))
        return TemplateMessages::codeInnerDollar(code);
    if (name != name.trimmed())
        return TemplateMessages::codeEdgeBlanks(code);
    if (const QString fixed = fixedPlaceholder(code); !fixed.isEmpty())
        return TemplateMessages::codeIsFixed(fixed);
    return {};
}

QList<Broken> findBroken(AdoConnection &connection)
{
    AdoQuery query(connection);
    query.setText(QStringLiteral("SELECT Переменные.ID AS VariableID, Шаблон_ID, VarName, VarCode, Шаблон "
                                 "FROM Переменные LEFT JOIN Шаблоны ON Шаблоны.ID=Переменные.Шаблон_ID "
                                 "ORDER BY Шаблон_ID, Переменные.ID"));
    query.open();
    QList<Broken> found;
    for (; !query.eof(); query.next()) {
        const QString code = query.fieldByName(QStringLiteral("VarCode")).asString();
        const QString why = problem(code);
        if (why.isEmpty())
            continue;
        found.append(Broken{query.fieldByName(QStringLiteral("VariableID")).asInteger(),
                            query.fieldByName(QStringLiteral("Шаблон_ID")).asInteger(),
                            query.fieldByName(QStringLiteral("Шаблон")).asString(),
                            query.fieldByName(QStringLiteral("VarName")).asString(), code, why});
    }
    return found;
}

QString describe(const Broken &broken)
{
    return QStringLiteral("Шаблон %1, переменная «%2», код «%3»: %4")
        .arg(templateLabel(broken), broken.variableName, oneLine(broken.code), oneLine(broken.problem));
}

QString openingWarning(const QList<Broken> &broken)
{
    if (broken.isEmpty())
        return {};
    QStringList templates;
    for (const Broken &each : broken) {
        const QString label = templateLabel(each);
        if (!templates.contains(label))
            templates.append(label);
    }
    return QStringLiteral("В базе данных есть неверно записанные коды переменных: %1 (%2 %3).\n"
                          "Код переменной — знак доллара, имя и знак доллара, например $СРОК_ОПЛАТЫ$; "
                          "по шаблону с неверным кодом документы заполняются неправильно.\n"
                          "Исправьте коды в карточках переменных этих шаблонов.")
        .arg(QString::number(broken.size()),
             templates.size() == 1 ? QStringLiteral("шаблон") : QStringLiteral("шаблоны"),
             templates.join(QStringLiteral(", ")));
}

} // namespace VariableCode
