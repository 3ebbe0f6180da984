#pragma once

#include "journal/journal_rows.h"

class AdoQuery;
class JournalStatement;

// Runs a journal statement (columns: ID, Firm, Шаблон, Организация,
// НомерДок, ДатаДок, СуммаДок) and keeps its rows compactly. The result is
// streamed, never buffered as values. Throws DatabaseError.
namespace JournalLoader {

JournalRows load(AdoQuery &query, const JournalStatement &statement);

} // namespace JournalLoader
