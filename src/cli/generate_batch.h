#pragma once

#include "cli/cli_command.h"

#include "common/expected.h"
#include "production/batch_job.h"

#include <QDate>
#include <QList>
#include <QString>

class AdoConnection;

// What `generate --out-dir` produces: the contracts named, or all of the
// journal that its selectors and filter let through.
struct GenerateSelection
{
    QList<int> contracts;
    bool all = false;
    QString firm;      // --firm: the journal's firm selector
    QString templateTitle; // --template: its document type selector
    QString client;    // --client: a part of the client's short name
    QDate from;        // --from/--to: the contract date, both or neither
    QDate to;
};

namespace GenerateBatch {

// The contracts' IDs in journal (ID) order. Throws DatabaseError.
QList<int> contractIds(AdoConnection &connection, const GenerateSelection &selection);

// A date as the command line takes it: 26.11.2026 or 2026-11-26.
QDate parseDate(const QString &text);

struct Settings
{
    QString databasePath;
    QString outputFolder;
    BatchFormat format = BatchFormat::Pdf;
    int offices = 1;
    bool keep = true;
    QString user;
    QString programDir;
    // Whether standard error is a terminal: a progress bar there, else a
    // plain line per document.
    bool terminal = false;
};

// Produces the batch with its progress on stderr and the summary on
// stdout; 0 when every contract was produced, 1 when any failed.
int run(AdoConnection &connection, const QList<int> &ids, const Settings &settings, CliStreams io);

} // namespace GenerateBatch
