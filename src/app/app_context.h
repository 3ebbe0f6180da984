#pragma once

#include "ui/seams.h"

#include <QString>

class MyWord;

// What the application hands to its windows: the seams and where the
// program lives: its files (Ruble.lng, the manual, the licence, the
// supplied databases; ProgramFiles), config.ini and the user's data.
struct AppContext
{
    Seams seams;
    QString programDir;
    QString appDataDir;
    // The word processor of the run (one warm office); null where no
    // documents are produced.
    MyWord *word = nullptr;
    // The folder of config.ini; empty: programDir (a program run where it
    // was built).
    QString settingsDir;
    // An installed program never writes into its own folder: with no
    // database chosen, the user's own is made in the data folder at the
    // first start.
    bool installed = false;

    QString settingsFolder() const { return settingsDir.isEmpty() ? programDir : settingsDir; }
    // Where the database is looked for after the per-user file: the
    // program's folder when built, nowhere when installed.
    QString databaseFallbackFolder() const { return installed ? QString() : programDir; }
};
