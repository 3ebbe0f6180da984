#pragma once

#include "journal/journal_rows.h"

#include <memory>

class AdoConnection;
class JournalStatement;

// Reads the rows of a journal statement (columns: ID, Firm, Шаблон,
// Организация, НомерДок, ДатаДок, СуммаДок), a batch at a time if asked,
// so the grid can show its first screen while the rest is read.
//
// A statement made of the base journal query and conditions on the
// contract's own columns (all JournalSql and JournalFilter make) reads
// the contracts alone: the firm, template and client names come from
// their small tables, held in memory by ID, and a contract whose firm,
// template or client is missing is left out as the join leaves it out.
// Any other statement runs as written. Values are read in place from the
// engine. Throws DatabaseError.
class JournalReader
{
public:
    JournalReader(AdoConnection &connection, const JournalStatement &statement);
    ~JournalReader();
    JournalReader(const JournalReader &) = delete;
    JournalReader &operator=(const JournalReader &) = delete;

    // Reads up to count more rows; false once the statement has no more.
    bool read(int count);
    void readAll();
    bool atEnd() const { return m_atEnd; }

    const JournalRows &rows() const { return m_rows; }
    JournalRows takeRows();

private:
    class Source;
    std::unique_ptr<Source> m_source;
    JournalRows m_rows;
    bool m_atEnd = false;
};
