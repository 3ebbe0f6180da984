#pragma once

#include <QStringList>

// The word list the spelling component starts with: Russian roubles and
// kopecks, month and weekday names, fourteen key=value lines.
QStringList builtInWordList();
