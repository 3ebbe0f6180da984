#include "clients/forms/sorted_list.h"

#include <QCollator>
#include <QListWidget>

#include <algorithm>

namespace {

QCollator &collator()
{
    static QCollator russian = [] {
        QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return russian;
}

} // namespace

namespace SortedList {

QStringList sorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return collator().compare(a, b) < 0; });
    return names;
}

void fill(QListWidget *list, QStringList names)
{
    list->clear();
    list->addItems(sorted(std::move(names)));
}

void insert(QListWidget *list, const QString &name)
{
    int row = 0;
    while (row < list->count() && collator().compare(list->item(row)->text(), name) <= 0)
        ++row;
    list->insertItem(row, name);
    list->setCurrentRow(row);
}

} // namespace SortedList
