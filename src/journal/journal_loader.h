#pragma once

#include "journal/journal_rows.h"

class AdoConnection;
class JournalStatement;

// Runs a journal statement (columns: ID, Firm, Шаблон, Организация,
// НомерДок, ДатаДок, СуммаДок) and keeps its rows compactly; all of them
// at once (JournalReader reads them a batch at a time). Throws
// DatabaseError.
namespace JournalLoader {

JournalRows load(AdoConnection &connection, const JournalStatement &statement);

} // namespace JournalLoader
