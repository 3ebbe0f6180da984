#pragma once

#include <QString>

class AdoConnection;

// Inside a write transaction, keeps other writers off one row until the
// transaction ends: what the transaction read about it (a template's
// largest number) stays true until it writes.
//
// On the file database the write transaction already holds the whole
// file, so there is nothing more to take. A database server locks rows
// one by one: there it is "SELECT … FOR UPDATE" on the row, and a second
// writer waits at that statement until the first commits. The one place a
// server back end takes its row lock.
void lockRowForWrite(AdoConnection &connection, const QString &table, int id);
