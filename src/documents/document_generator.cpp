#include "documents/document_generator.h"

#include "common/seprana_error.h"
#include "documents/contract_loader.h"
#include "documents/documents_folder.h"
#include "documents/generation_values.h"
#include "documents/word/my_word.h"
#include "documents/working_copy.h"

#include <QDir>
#include <QFileInfo>

DocumentGenerator::DocumentGenerator(AdoConnection &connection, MyWord &word, TInWord &speller,
                                     QString documentsFolder, QString languageFolder)
    : m_connection(connection)
    , m_word(word)
    , m_speller(speller)
    , m_documentsFolder(std::move(documentsFolder))
    , m_languageFolder(std::move(languageFolder))
    , m_decimalSeparator(GenerationValues::userDecimalSeparator())
{
}

Outcome DocumentGenerator::OpenContract(int id, bool printDoc)
{
    Finish how;
    how.show = !printDoc;
    how.print = printDoc;
    return produce(id, how);
}

Outcome DocumentGenerator::ExportContract(int id, const QString &filePath, bool alsoPrint)
{
    Finish how;
    how.exportPath = filePath;
    how.print = alsoPrint;
    return produce(id, how);
}

int DocumentGenerator::ReplaceAll(const QString &search, const QString &replacement)
{
    // Searching for nothing would match everywhere; a variable without a
    // code simply has nothing to replace.
    if (search.isEmpty())
        return 0;
    // The office's replace-all makes one pass over the document: every
    // occurrence is replaced once and the inserted text is not searched
    // again, so a value holding its own placeholder cannot loop.
    return m_word.WordReplaceAll(search, replacement);
}

Outcome DocumentGenerator::produce(int id, const Finish &how)
{
    m_lastWorkingCopy.clear();

    // Made when missing; one that is not this user's alone is refused.
    if (const Outcome folder = DocumentsFolder::prepare(m_documentsFolder); !folder)
        throw FileError(folder.error());

    const ContractLoader loader(m_connection);
    const std::optional<ContractHeader> header = loader.readContract(id);
    if (!header) {
        // Without a row there is nothing to write; say so instead of failing
        // on a file name that would be the folder itself.
        if (loader.contractExists(id))
            return Failure{QStringLiteral("Документ не сформирован: шаблон, по которому составлен контракт "
                                          "с кодом %1, удален из базы данных.")
                               .arg(id)};
        return Failure{QStringLiteral("Документ не найден: в базе данных нет контракта с кодом %1.\n"
                                      "Возможно, его удалил другой пользователь. Обновите журнал.")
                           .arg(id)};
    }
    m_lastWorkingCopy = WorkingCopy::write(m_documentsFolder, header->fileName, header->blank);

    ContractData data;
    data.header = *header;
    data.firm = loader.readFirm(header->firmId, &data.city);
    data.client = loader.readClient(header->clientId);
    data.variables = loader.readVariables(header->templateId, id);
    const QVector<Replacement> plan =
        GenerationValues::plan(data, m_speller, m_languageFolder, m_decimalSeparator);

    if (!m_word.WordStart())
        return withReason(QStringLiteral("Не удалось запустить текстовый процессор LibreOffice, "
                                         "документ не сформирован."));
    if (!m_word.WordOpen(m_lastWorkingCopy))
        return withReason(QStringLiteral("Текстовый процессор не смог открыть бланк документа "
                                         "\"%1\" (шаблон \"%2\"), документ не сформирован.")
                              .arg(QFileInfo(m_lastWorkingCopy).fileName(), header->templateName));
    try {
        for (const Replacement &replacement : plan)
            ReplaceAll(replacement.search, replacement.value());
    } catch (...) {
        // A half-filled hidden document is of no use to anybody: close it
        // before the error goes on to the general handler.
        m_word.WordCloseDocument();
        throw;
    }
    m_word.WordTouchStart();
    return finish(how);
}

Outcome DocumentGenerator::finish(const Finish &how)
{
    if (!how.exportPath.isEmpty() && !m_word.WordExport(how.exportPath)) {
        const Failure failure = withReason(QStringLiteral("Не удалось сохранить документ в файл \"%1\".")
                                               .arg(QDir::toNativeSeparators(how.exportPath)));
        m_word.WordCloseDocument();
        return failure;
    }
    if (how.print) {
        // Without a message a failed print would read as a printed one.
        const bool printed = m_word.WordPrint();
        const Failure failure = withReason(QStringLiteral("Не удалось напечатать документ."));
        m_word.WordCloseDocument();
        m_word.WordQuit();
        if (!printed)
            return failure;
        return {};
    }
    if (how.show) {
        if (!m_word.WordShow(true)) {
            const Failure failure =
                withReason(QStringLiteral("Не удалось показать документ в текстовом процессоре."));
            m_word.WordCloseDocument();
            return failure;
        }
        return {};
    }
    m_word.WordCloseDocument();
    return {};
}

Failure DocumentGenerator::withReason(const QString &text) const
{
    const QString reason = m_word.lastError();
    return Failure{reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason};
}
