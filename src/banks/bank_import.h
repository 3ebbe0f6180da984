#pragma once

#include "banks/bank_store.h"
#include "common/expected.h"

#include <QString>

class AdoConnection;

// Importing the БИК directory from the file the Bank of Russia publishes:
// the ED807 XML itself or the .zip it comes in. The file is read whole and
// checked before the table is touched, so a broken file changes nothing.
namespace BankImport {

struct Result
{
    QDate date; // the directory's own date; invalid when it gives none
    BankStore::Counts counts;
};

// The directory in the file, or why it is not one.
Expected<BankDirectory> readFile(const QString &path);

// Reads the file and replaces the stored directory with it. A failure of
// the file or a stop by progress leaves the stored directory as it was
// (stopping gives a failure saying so); database errors are thrown.
Expected<Result> importFile(AdoConnection &connection, const QString &path,
                            const BankStore::Progress &progress = {});

// The summary a person reads: how many banks were read, added, changed and
// closed, one a line.
QString describe(const Result &result);

} // namespace BankImport
