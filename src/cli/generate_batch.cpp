/*
 * Turns a generate selection into contract IDs and produces those contracts as a batch of files,
 * reporting as it goes. contractIds either passes the named IDs through or builds a journal
 * statement from the filter and selectors and reads the matching rows' IDs. run plans the batch
 * items from those IDs, runs them through a BatchProducer over an OfficePool, and writes progress
 * to stderr through the producer's observers. It then writes the saved paths and a one-line
 * summary to stdout. parseDate reads the command line's --from and --to dates.
 */
#include "cli/generate_batch.h"

#include "documents/documents_folder.h"
#include "journal/filter_criteria.h"
#include "journal/journal_reader.h"
#include "journal/journal_statement.h"
#include "production/batch_plan.h"
#include "production/batch_producer.h"
#include "production/office_pool.h"

#include <QDir>

namespace GenerateBatch {

namespace {

constexpr int kBarWidth = 30;

QString bar(int finished, int total)
{
    // The filled part scales with progress: 7 of 20 gives 7*30/20 = 10 '#' and 20 '-'. With no
    // items at all the bar is drawn full instead of dividing by zero.
    const int filled = total > 0 ? finished * kBarWidth / total : kBarWidth;
    return u'[' + QString(filled, u'#') + QString(kBarWidth - filled, u'-') + u']';
}

} // namespace

QList<int> contractIds(AdoConnection &connection, const GenerateSelection &selection)
{
    // Named contracts are returned as given, in the order given, without looking them up in the
    // journal.
    if (!selection.all)
        return selection.contracts;
    FilterCriteria criteria;
    // The date filter applies only when both dates are valid; a single date is ignored here.
    if (selection.from.isValid() && selection.to.isValid()) {
        criteria.byDate = true;
        criteria.dateFrom = selection.from;
        criteria.dateTo = selection.to;
    }
    if (!selection.client.isEmpty()) {
        criteria.byClient = true;
        criteria.clientText = selection.client;
    }
    // The firm and template selectors are added to the statement built from the criteria, and the
    // ordering clause comes last, after every condition.
    JournalStatement statement = JournalFilter::statement(criteria);
    if (!selection.firm.isEmpty())
        JournalSql::addFirm(statement, selection.firm);
    if (!selection.templateTitle.isEmpty())
        JournalSql::addDocType(statement, selection.templateTitle);
    JournalSql::addOrder(statement);
    JournalReader reader(connection, statement);
    // Every matching row is read before the IDs are collected from it.
    reader.readAll();
    QList<int> ids;
    ids.reserve(reader.rows().size());
    for (int i = 0; i < reader.rows().size(); ++i)
        ids.append(reader.rows().at(i).id);
    return ids;
}

QDate parseDate(const QString &text)
{
    // The day-first form is tried before ISO, on trimmed text. When neither form matches, the
    // invalid QDate that is returned is what the caller refuses.
    for (const QString &format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    return {};
}

int run(AdoConnection &connection, const QList<int> &ids, const Settings &settings, CliStreams io)
{
    BatchTask task;
    task.format = settings.format;
    task.outputFolder = settings.outputFolder;
    task.keep = settings.keep;
    task.user = settings.user;
    const QVector<BatchItem> items = BatchPlan::make(connection, ids, task);

    OfficePool pool(settings.offices);
    BatchProducer producer(pool, settings.databasePath, DocumentsFolder::path(), settings.programDir);
    // Progress counts the planned items, not the IDs passed in.
    const int total = int(items.size());
    if (settings.terminal) {
        // On a terminal each started document redraws the same line after '\r'. The title is cut
        // or padded to 50 characters, so a short title fully covers a longer one drawn before it.
        producer.setStartedObserver([&io, total](const BatchItem &item, int finished, int) {
            io.err << '\r' << bar(finished, total) << ' ' << finished << '/' << total << ' '
                   << item.title.left(50).leftJustified(50) << Qt::flush;
        });
    }
    // A failure on a terminal gets its own line with only the first line of its reason, and the
    // bar is redrawn after it. Without a terminal each document gets one plain line.
    producer.setFinishedObserver([&io, &settings, total](const BatchResult &result, int finished, int) {
        if (settings.terminal) {
            io.err << '\r' << bar(finished, total) << ' ' << finished << '/' << total << ' '
                   << result.title.left(50).leftJustified(50) << Qt::flush;
            if (!result.done)
                io.err << "\n  " << result.title << ": " << result.reason.section(u'\n', 0, 0) << '\n';
            return;
        }
        io.err << '[' << finished << '/' << total << "] ";
        if (result.done)
            io.err << "done: " << QDir::toNativeSeparators(result.path) << '\n';
        else
            io.err << "failed: " << result.title << ": " << result.reason.simplified() << '\n';
        io.err.flush();
    });
    const BatchSummary summary = producer.run(items, task);
    // The bar's line ends before the summary, which may go to the same
    // terminal.
    if (settings.terminal && total > 0)
        io.err << '\n' << Qt::flush;

    // Saved paths go to stdout first, and every problem goes to stderr after them. A done result
    // that carries a reason is reported as a warning, not as a failure.
    for (const BatchResult &result : summary.results) {
        if (result.done)
            io.out << "saved " << QDir::toNativeSeparators(result.path) << '\n';
    }
    for (const BatchResult &result : summary.results) {
        if (!result.done)
            io.err << "generate: " << result.title << " (contract " << result.contractId << "): "
                   << result.reason.simplified() << '\n';
        else if (!result.reason.isEmpty())
            io.err << "generate: " << result.title << ": " << result.reason.simplified() << '\n';
    }
    io.out << "done " << summary.doneCount() << ", failed " << summary.failedCount() << ", seconds "
           << QString::number(summary.seconds, 'f', 1) << '\n';
    // One failed contract is enough to make the exit code 1.
    return summary.failedCount() == 0 ? 0 : 1;
}

} // namespace GenerateBatch
