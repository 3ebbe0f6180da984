#include "journal/journal_loader.h"

#include "journal/journal_reader.h"

namespace JournalLoader {

JournalRows load(AdoConnection &connection, const JournalStatement &statement)
{
    JournalReader reader(connection, statement);
    reader.readAll();
    return reader.takeRows();
}

} // namespace JournalLoader
