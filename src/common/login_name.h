#pragma once

#include <QString>

// The operating-system login name of the user running the program: the
// passwd entry, else $USER; empty when neither says.
QString loginName();
