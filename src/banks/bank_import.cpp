/*
 * Reads a БИК directory file, either plain ED807 XML or a .zip that holds it, into a
 * BankDirectory, then replaces the stored table with it and summarizes the counts. readFile opens
 * the file under a size bound and sniffs its first four bytes to choose a path. For an archive it
 * streams the member into Ed807Reader and then drains it. importFile returns on any read failure
 * before BankStore is created, so the table is touched only with a fully read directory.
 */
#include "banks/bank_import.h"

#include "banks/ed807_reader.h"
#include "banks/zip_member.h"
#include "common/regular_file.h"

#include <QFile>
#include <QFileInfo>

namespace BankImport {

Expected<BankDirectory> readFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (const Outcome opened = RegularFile::open(file, MaxFileBytes, QStringLiteral("Файл справочника БИК")); !opened)
        return opened.failure();
    try {
        // peek leaves the four bytes in the device, so the plain XML path still reads the file
        // from its start.
        if (!ZipMember::looksLikeZip(file.peek(4)))
            return Ed807Reader::read(file, name);
        Expected<std::unique_ptr<ZipMember::Reader>> member =
            ZipMember::open(file, QStringLiteral(".xml"), QStringLiteral("ED807"), name, Ed807Reader::MaxTextBytes);
        if (!member)
            return member.failure();
        // The result is held rather than returned at once: a packing problem found while draining
        // outranks whatever the XML reader concluded, even its own failure.
        const Expected<BankDirectory> directory = Ed807Reader::read(**member, name);
        // Spoiled packed data comes first: the XML read from it is no
        // evidence. Reading to the end checks the CRC.
        (*member)->readToEnd();
        if (!(*member)->problem().isEmpty())
            return Failure{(*member)->problem(), ErrorKind::File};
        return directory;
    } catch (const std::bad_alloc &) {
        return Failure{QStringLiteral("Файл справочника БИК «%1» не прочитан: не хватило памяти.").arg(path),
                       ErrorKind::File};
    }
}

Expected<Result> importFile(AdoConnection &connection, const QString &path, const BankStore::Progress &progress)
{
    const Expected<BankDirectory> directory = readFile(path);
    if (!directory)
        return Failure{directory.error() + QStringLiteral(" Справочник банков не изменён."), directory.kind()};
    // Every failure of the file returned above, so a nullopt here can only mean that progress
    // stopped the import.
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
