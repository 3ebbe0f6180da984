#pragma once

#include <QStringList>

// The word list the spelling component starts with: Russian roubles (a
// masculine currency) and kopecks, month and weekday names, fourteen
// key=value lines. It spells every amount as Ruble.lng does.
QStringList builtInWordList();
