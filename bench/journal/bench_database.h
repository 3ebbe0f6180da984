#pragma once

#include <QString>

// Builds a journal database of a given size with firms, clients,
// categories, authors and templates of the kind a busy office keeps.
namespace BenchDatabase {

// Creates the file (it must not exist); throws DatabaseError.
void build(const QString &path, int contracts);

} // namespace BenchDatabase
