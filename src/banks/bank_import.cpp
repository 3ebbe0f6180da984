#include "banks/bank_import.h"

#include "banks/ed807_reader.h"
#include "banks/zip_member.h"

#include <QFile>
#include <QFileInfo>

namespace BankImport {

Expected<BankDirectory> readFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure{QStringLiteral("Не удалось открыть файл справочника БИК «%1»: %2.").arg(path, file.errorString()),
                       ErrorKind::File};
    }
    QByteArray bytes = file.readAll();
    if (ZipMember::looksLikeZip(bytes)) {
        Expected<QByteArray> xml = ZipMember::extract(bytes, QStringLiteral(".xml"), QStringLiteral("ED807"), name);
        if (!xml)
            return xml.failure();
        bytes = std::move(*xml);
    }
    return Ed807Reader::read(bytes, name);
}

Expected<Result> importFile(AdoConnection &connection, const QString &path, const BankStore::Progress &progress)
{
    const Expected<BankDirectory> directory = readFile(path);
    if (!directory)
        return directory.failure();
    const std::optional<BankStore::Counts> counts = BankStore(connection).replaceAll(directory->entries, progress);
    if (!counts)
        return Failure{QStringLiteral("Загрузка справочника БИК прервана; справочник остался прежним.")};
    return Result{directory->date, *counts};
}

QString describe(const Result &result)
{
    QStringList lines;
    if (result.date.isValid())
        lines.append(QStringLiteral("Справочник БИК от %1").arg(result.date.toString(QStringLiteral("dd.MM.yyyy"))));
    lines.append(QStringLiteral("Прочитано банков: %1").arg(result.counts.read));
    lines.append(QStringLiteral("Добавлено: %1").arg(result.counts.added));
    lines.append(QStringLiteral("Изменено: %1").arg(result.counts.changed));
    lines.append(QStringLiteral("Закрыто: %1").arg(result.counts.closed));
    if (result.counts.dropped > 0)
        lines.append(QStringLiteral("Исключено из справочника: %1").arg(result.counts.dropped));
    return lines.join(u'\n');
}

} // namespace BankImport
