#include "production/batch_plan.h"

#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "production/batch_file_names.h"

#include <QDir>

namespace BatchPlan {

namespace {

struct Names
{
    QString templateTitle;
    QString number;
    QString client;
};

// The template's title, the number and the client's short name; a NotFound
// failure when the contract is gone.
Expected<Names> read(AdoConnection &connection, int contractId)
{
    try {
        AdoQuery query(connection);
        query.setText(QStringLiteral(
            "SELECT НомерДок, (select Шаблон from Шаблоны where Шаблоны.ID=Шаблон_ID) as Шаблон, "
            "(select Организация from Клиенты where Клиенты.ID=Клиент_ID) as Организация "
            "FROM Контракты WHERE ID=:ID"));
        query.paramByName(QStringLiteral("ID")).setValue(contractId);
        query.open();
        if (query.eof())
            return Failure{QStringLiteral("Договор (ID %1) не найден: возможно, его удалил другой пользователь.")
                               .arg(contractId),
                           ErrorKind::NotFound};
        Names names;
        const AdoField number = query.fieldByName(QStringLiteral("НомерДок"));
        names.number = number.isNull() ? QString() : QString::number(number.asLargeInt());
        names.templateTitle = query.fieldByName(QStringLiteral("Шаблон")).asString();
        names.client = query.fieldByName(QStringLiteral("Организация")).asString();
        return names;
    } catch (const SepranaError &e) {
        return Failure{e.message(), ErrorKind::Database};
    }
}

} // namespace

QVector<BatchItem> make(AdoConnection &connection, const QList<int> &contractIds, const BatchTask &task)
{
    QVector<BatchItem> items;
    items.reserve(contractIds.size());
    const bool exporting = task.kind == BatchTask::Kind::Export;
    QSet<QString> taken = exporting ? BatchFileNames::namesIn(task.outputFolder) : QSet<QString>();
    const QString extension = BatchFormats::extension(task.format);
    for (const int id : contractIds) {
        BatchItem item;
        item.contractId = id;
        const Expected<Names> names = read(connection, id);
        if (!names) {
            item.title = QStringLiteral("Договор (ID %1)").arg(id);
            item.reason = names.error();
            items.append(item);
            continue;
        }
        const QString base = BatchFileNames::baseName(names->templateTitle, names->number, names->client);
        item.title = base.isEmpty() ? QStringLiteral("Договор (ID %1)").arg(id) : base;
        const QString safeBase = BatchFileNames::safe(base);
        item.fileName = exporting ? BatchFileNames::unique(task.outputFolder, safeBase, extension, taken)
                                  : safeBase + u'.' + extension;
        items.append(item);
    }
    return items;
}

} // namespace BatchPlan
