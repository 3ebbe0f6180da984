#pragma once

#include <QStringList>

class QListWidget;

// A register list kept in alphabetical order, letter case aside, the way
// the list boxes of the registers sort themselves.
namespace SortedList {

// The names in the lists' order.
QStringList sorted(QStringList names);
void fill(QListWidget *list, QStringList names);
// Adds one name at its place and selects it.
void insert(QListWidget *list, const QString &name);

} // namespace SortedList
