/*
 * Provides the fixed facts of the sample contract template: its name, its file name, one variable
 * with its placeholder code and three allowed values. It also provides the .doc bytes, which are
 * read from the program's Qt resources.
 */
#include "data/sample_template.h"

#include "data/database_error.h"

#include <QFile>

namespace SampleTemplate {

QString name()
{
    return QStringLiteral("Образец договора");
}

QString fileName()
{
    return QStringLiteral("Образец договора.doc");
}

QString variableName()
{
    return QStringLiteral("Срок оплаты");
}

QString variableCode()
{
    return QStringLiteral("$СРОК_ОПЛАТЫ$");
}

QStringList variableValues()
{
    return {QStringLiteral("в течение пяти банковских дней со дня подписания акта"),
            QStringLiteral("в течение десяти банковских дней со дня подписания акта"),
            QStringLiteral("авансом в течение трёх банковских дней со дня подписания Договора")};
}

QByteArray document()
{
    QFile file(QStringLiteral(":/sample/sample_contract.doc"));
    // A resource that cannot be opened means the build lacks the document. This is reported as a
    // DatabaseError instead of returning empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("В программе нет образца шаблона: программа собрана неправильно."));
    return file.readAll();
}

} // namespace SampleTemplate
