#pragma once

#include "banks/bank_store.h"
#include "common/expected.h"

#include <QString>

class AdoConnection;

// Importing the БИК directory from the file the Bank of Russia publishes:
// the ED807 XML itself or the .zip it comes in. The file is read as a
// stream (the archive's member inflated a piece at a time) and checked
// whole before the table is touched, so a broken file changes nothing.
namespace BankImport {

// The largest file read, the .zip or the XML (100 МБ): the published ones
// are some megabytes. A larger file, and one that is
// not a regular file (a folder, a pipe, a device), is refused before a
// byte of it is read. The XML inside an archive has a bound of its own,
// Ed807Reader::MaxTextBytes.
constexpr qint64 MaxFileBytes = 100 * 1024 * 1024;

struct Result
{
    QDate date; // the directory's own date; invalid when it gives none
    BankStore::Counts counts;
};

// The directory in the file, or why it is not one (a Russian sentence
// naming the file; never an exception for a file too large for memory).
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
