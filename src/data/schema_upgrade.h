#pragma once

#include <QString>

class QSqlDatabase;

// Brings a file of ours written by an earlier program up to this program's
// schema: what was added since (the item list's lines in Позиции, the
// templates' price mode) is added, nothing is changed or removed. Runs after
// DatabaseCheck::checkSchema() accepted the file. A file that cannot be
// written (read-only) is left as it is; what needs the new tables then
// fails when it is used.
namespace SchemaUpgrade {

void apply(const QSqlDatabase &db, const QString &filePath);

} // namespace SchemaUpgrade
