#include "documents/document_generator.h"

#include "documents/contract_loader.h"
#include "documents/documents_folder.h"
#include "documents/generation_values.h"
#include "documents/item_rows.h"
#include "documents/odf/repeated_rows.h"
#include "documents/word/my_word.h"
#include "documents/working_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// Different templates' scans kept at most; past that they are forgotten.
constexpr int kMaxScans = 64;

double seconds(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

DocumentGenerator::DocumentGenerator(AdoConnection &connection, MyWord &word, TInWord &speller,
                                     QString documentsFolder, QString languageFolder)
    : m_connection(connection)
    , m_word(word)
    , m_speller(speller)
    , m_documentsFolder(std::move(documentsFolder))
    , m_languageFolder(std::move(languageFolder))
    , m_decimalSeparator(GenerationValues::documentDecimalSeparator())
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

Expected<int> DocumentGenerator::ReplaceAll(const QString &search, const QString &replacement)
{
    // Searching for nothing would match everywhere; a variable without a
    // code simply has nothing to replace.
    if (search.isEmpty())
        return 0;
    // The office's replace-all makes one pass over the document: every
    // occurrence is replaced once and the inserted text is not searched
    // again, so a value holding its own placeholder cannot loop.
    const int replaced = m_word.WordReplaceAll(search, replacement);
    if (replaced < 0)
        return Failure{m_word.lastError(), ErrorKind::Office};
    return replaced;
}

Expected<ContractData> DocumentGenerator::readParties(const ContractHeader &header) const
{
    const ContractLoader loader(m_connection);
    ContractData data;
    data.header = header;
    const Expected<PartyRequisites> firm = loader.readFirm(header.firmId, &data.city);
    if (!firm)
        return firm.failure();
    data.firm = *firm;
    const Expected<PartyRequisites> client = loader.readClient(header.clientId);
    if (!client)
        return client.failure();
    data.client = *client;
    const Expected<QVector<TemplateVariable>> variables = loader.readVariables(header.templateId, header.id);
    if (!variables)
        return variables.failure();
    data.variables = *variables;
    const Expected<QVector<ComputedItem>> items = loader.readItems(header.id);
    if (!items)
        return items.failure();
    data.items = *items;
    data.totals = ItemCalculation::totals(data.items);
    return data;
}

Outcome DocumentGenerator::produce(int id, const Finish &how)
{
    m_lastWorkingCopy.clear();
    m_timings = {};
    QElapsedTimer clock;
    clock.start();

    // Made when missing; one that is not this user's alone is refused.
    if (const Outcome folder = DocumentsFolder::prepare(m_documentsFolder); !folder)
        return folder;

    const Expected<ContractHeader> header = ContractLoader(m_connection).readContract(id);
    if (!header)
        return header.failure();
    const Expected<QString> copy = WorkingCopy::write(m_documentsFolder, header->fileName, header->blank);
    if (!copy)
        return copy.failure();
    m_lastWorkingCopy = *copy;
    const Expected<ContractData> data = readParties(*header);
    if (!data)
        return data.failure();
    const QVector<Replacement> plan =
        GenerationValues::plan(*data, m_speller, m_languageFolder, m_decimalSeparator);

    if (!m_word.WordStart())
        return officeFailure(QStringLiteral("Не удалось запустить текстовый процессор LibreOffice, "
                                            "документ не сформирован."));
    // The template is read from memory. A print job, though, is named after
    // the file the document came from: for printing, the office loads the
    // working copy, so that the print queue shows the template's file name.
    // A document only exported leaves nothing behind: its template stays
    // loaded, as it was, for the next contract of the same template.
    const bool opened = how.print  ? m_word.WordOpen(m_lastWorkingCopy)
                        : how.show ? m_word.WordOpenBytes(header->blank, m_lastWorkingCopy)
                                   : m_word.WordOpenTemplate(header->blank, m_lastWorkingCopy);
    if (!opened)
        return officeFailure(QStringLiteral("Текстовый процессор не смог открыть бланк документа "
                                            "\"%1\" (шаблон \"%2\"), документ не сформирован.")
                                 .arg(QFileInfo(m_lastWorkingCopy).fileName(), header->templateName));
    m_timings.load = seconds(clock);

    // Every value is worked out first, in plan order: a language file that
    // is missing stops generation at the amount in words, before anything
    // of the document has been changed, and the hidden document is closed.
    QVector<OnePassFill::Step> steps;
    steps.reserve(plan.size());
    for (const Replacement &replacement : plan) {
        const Expected<QString> value = replacement.value();
        if (!value) {
            m_word.WordCloseDocument();
            return value.failure();
        }
        steps.append({replacement.search, *value});
    }
    // A document the office failed to fill is not passed off as a contract.
    if (!fill(steps, header->blank)) {
        const Failure failure = officeFailure(QStringLiteral("Не удалось заполнить документ, документ не сформирован."));
        m_word.WordCloseDocument();
        return failure;
    }
    // The rows of the item list come after the fixed placeholders: what
    // the office found in the template for them stays true whatever the
    // number of lines, and a row's copies carry what was filled in it.
    if (const Outcome rows = fillItemRows(data->items); !rows) {
        m_word.WordCloseDocument();
        return rows;
    }
    if (!m_word.WordTouchStart()) {
        const Failure failure = officeFailure(QStringLiteral("Не удалось заполнить документ, документ не сформирован."));
        m_word.WordCloseDocument();
        return failure;
    }
    m_timings.fill = seconds(clock) - m_timings.load;
    const Outcome done = finish(how);
    m_timings.finish = seconds(clock) - m_timings.load - m_timings.fill;
    return done;
}

Outcome DocumentGenerator::fill(const QVector<OnePassFill::Step> &steps, const QByteArray &blank)
{
    m_lastFillInOnePass = false;
    if (m_onePass) {
        const Expected<bool> filled = fillInOnePass(steps, blank);
        if (!filled)
            return filled.failure();
        if (*filled)
            return {};
    }
    for (const OnePassFill::Step &step : steps) {
        if (const Expected<int> replaced = ReplaceAll(step.search, step.value); !replaced)
            return replaced.failure();
    }
    return {};
}

Expected<bool> DocumentGenerator::fillInOnePass(const QVector<OnePassFill::Step> &steps, const QByteArray &blank)
{
    if (!OnePassFill::fits(steps))
        return false;
    const QString pattern = OnePassFill::pattern(steps);
    if (pattern.isEmpty())
        return false;
    // What the office finds in a template depends on its bytes and on what
    // is looked for only: worked out for the first document, it serves
    // every later one of the same template. An edited template has other
    // bytes, another key.
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(blank);
    key.addData(pattern.toUtf8());
    const QByteArray id = key.result();

    auto scan = m_scans.find(id);
    if (scan == m_scans.end()) {
        // A scan the office could not make leaves the work to the
        // replace-alls.
        const std::optional<QStringList> spans = m_word.WordFindPattern(OnePassFill::spanPattern());
        const std::optional<QStringList> codes = spans ? m_word.WordFindPattern(pattern) : std::nullopt;
        const std::optional<bool> uniform = codes ? m_word.WordFoundUniform() : std::nullopt;
        if (!uniform)
            return false;
        TemplateScan found;
        found.spans = *spans;
        const QRegularExpression expression(pattern);
        for (const QString &span : *spans)
            found.matches += OnePassFill::matches(span, expression);
        // The spans must account for every hit the office reports, in its
        // order; when they do not, the office sees the text otherwise than
        // we do, and the replace-alls do the work.
        found.usable = found.matches == *codes;
        found.mixed = !*uniform;
        if (m_scans.size() >= kMaxScans)
            m_scans.clear();
        scan = m_scans.insert(id, found);
    }
    if (!scan->usable)
        return false;
    const QHash<QString, QString> finals = OnePassFill::finalTexts(steps);
    if (!OnePassFill::sameAsInOrder(scan->spans, steps, finals, QRegularExpression(pattern)))
        return false;

    // A replace-all gives the new text the formatting of the placeholder's
    // first character; setting the text gives it that only where the
    // placeholder has one formatting throughout. So where the template has
    // a placeholder whose formatting changes inside, every hit is first
    // replaced by itself. A replace-all leaves hits in protected parts;
    // setting the text would not, so a template with such hits (the first
    // replacement by itself tells) is filled by the replace-alls (what this
    // one did to the document they do too).
    if (!scan->settable || scan->mixed) {
        const int settable = m_word.WordReplacePattern(pattern, QStringLiteral("&"));
        if (settable != scan->matches.size()) {
            if (settable >= 0)
                scan->usable = false;
            return false;
        }
        scan->settable = true;
    }
    QStringList texts;
    texts.reserve(scan->matches.size());
    for (const QString &code : std::as_const(scan->matches))
        texts.append(finals.value(code));
    const int filled = m_word.WordFillPattern(pattern, texts);
    if (filled < 0)
        return Failure{m_word.lastError(), ErrorKind::Office};
    // Other hits than the template had: nothing was changed.
    if (filled != texts.size())
        return false;
    m_lastFillInOnePass = true;
    return true;
}

Outcome DocumentGenerator::fillItemRows(const QVector<ComputedItem> &items)
{
    const QString pattern = ItemRows::pattern();
    // Most templates have no item list: one search tells.
    const QString failed = QStringLiteral("Не удалось заполнить спецификацию, документ не сформирован.");
    const std::optional<QStringList> present = m_word.WordFindPattern(pattern, false);
    if (!present)
        return officeFailure(failed);
    if (present->isEmpty())
        return {};
    const std::optional<QByteArray> flat = m_word.WordFlatText();
    if (!flat)
        return officeFailure(failed);
    const RepeatedRows::Result rows = RepeatedRows::fill(
        *flat, ItemRows::codes(), int(items.size()),
        [&items](const QString &code, int line) { return ItemRows::value(items, code, line); });
    // The office found a placeholder where no row holds it (a text frame,
    // a field): outside a row as well.
    if (rows.outsideRows || (rows.ok() && rows.document.isEmpty()))
        return Failure{QStringLiteral("Поля строки спецификации ($ПОЗ_НОМЕР$, $ПОЗ_НАИМЕНОВАНИЕ$ …) стоят в "
                                      "шаблоне вне строки таблицы; документ не сформирован. Поместите их "
                                      "в одну строку таблицы."),
                       ErrorKind::Office};
    if (!rows.ok())
        return Failure{failed + QStringLiteral("\n\n") + rows.error.left(1).toUpper() + rows.error.mid(1),
                       ErrorKind::Office};
    if (!m_word.WordReplaceWithFlatText(rows.document))
        return officeFailure(failed);
    return {};
}

Outcome DocumentGenerator::finish(const Finish &how)
{
    if (!how.exportPath.isEmpty() && !m_word.WordExport(how.exportPath)) {
        const Failure failure = officeFailure(QStringLiteral("Не удалось сохранить документ в файл \"%1\".")
                                                  .arg(QDir::toNativeSeparators(how.exportPath)));
        m_word.WordCloseDocument();
        return failure;
    }
    if (how.print) {
        // Without a message a failed print would read as a printed one.
        const bool printed = m_word.WordPrint();
        const Failure failure = officeFailure(QStringLiteral("Не удалось напечатать документ."));
        m_word.WordCloseDocument();
        m_word.WordQuit();
        if (!printed)
            return failure;
        return {};
    }
    if (how.show) {
        if (!m_word.WordShow(true)) {
            const Failure failure =
                officeFailure(QStringLiteral("Не удалось показать документ в текстовом процессоре."));
            m_word.WordCloseDocument();
            return failure;
        }
        return {};
    }
    m_word.WordCloseDocument();
    return {};
}

Failure DocumentGenerator::officeFailure(const QString &text) const
{
    const QString reason = m_word.lastError();
    return Failure{reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason, ErrorKind::Office};
}
