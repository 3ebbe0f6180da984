#pragma once

#include "journal/journal_rows.h"

class AdoConnection;
class JournalStatement;

// Runs a journal statement (columns: ID, Firm, Шаблон, Организация,
// НомерДок, ДатаДок, СуммаДок) on a query of its own and keeps its rows
// compactly. The result is streamed, never buffered as values. Throws
// DatabaseError.
namespace JournalLoader {

JournalRows load(AdoConnection &connection, const JournalStatement &statement);

} // namespace JournalLoader
