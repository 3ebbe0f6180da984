#include "registers/register_list.h"

#include "registers/register_list_delegate.h"

#include <QFont>
#include <QListView>

namespace RegisterList {

namespace {

void apply(QListView *list, int rowHeight)
{
    list->setItemDelegate(new RegisterListDelegate(rowHeight, list));
    list->setUniformItemSizes(true);
    list->setAlternatingRowColors(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace

void applyRegisterLook(QListView *list)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    list->setFont(font);
    apply(list, 16);
}

void applyCardLook(QListView *list, int rowHeight)
{
    apply(list, rowHeight);
}

} // namespace RegisterList
