#pragma once

#include "common/expected.h"
#include "ui/seams.h"

#include <QString>

class QWidget;

// The first start of an installed program: the user has no database yet
// and the program's own folder is not one to write in. The user's database
// is made in the user's data folder from one of the supplied ones (the
// empty one, or the demonstration one if the user asks for it), the user
// is told where it is, and the program opens it.
namespace FirstStart {

enum class Content { Empty, Demonstration };

// Copies the supplied database of that content from programFolder to
// target, making target's folder; a file already at target is never
// overwritten. The copy is the user's: readable and writable by its owner.
Outcome createDatabase(const QString &target, const QString &programFolder, Content content);

// Asks which database to start with, makes it at target and says where it
// is. False when it could not be made (the reason was shown).
bool offerDatabase(const Seams &seams, QWidget *parent, const QString &target, const QString &programFolder);

// The buttons of the question, the default first.
QString emptyChoice();
QString demonstrationChoice();

} // namespace FirstStart
