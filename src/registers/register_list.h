#pragma once

class QAbstractItemView;
class QListView;

// Gives a register's list the look all registers share (see
// RegisterListDelegate).
namespace RegisterList {

// The client, category, firm and template lists: Arial at 13 pixels,
// 16-pixel rows.
void applyRegisterLook(QListView *list);
// Lists in a card: the card's own font, the given row height.
void applyCardLook(QListView *list, int rowHeight);

} // namespace RegisterList
