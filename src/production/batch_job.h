#pragma once

#include "production/batch_format.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One contract of a batch: what the progress shows and where its file goes.
struct BatchItem
{
    int contractId = 0;
    // "Договор поставки № 17 Сидоров": the progress line and the summary.
    QString title;
    // The file's name in the output folder (export); empty when the
    // contract could not be read, reason then says why.
    QString fileName;
    QString reason;
};

// What a batch does with each document.
struct BatchTask
{
    enum class Kind { Export, Print };
    Kind kind = Kind::Export;
    BatchFormat format = BatchFormat::Pdf;
    // Export: where the files go.
    QString outputFolder;
    // Print: the printer (empty: the default one), copies, duplex.
    QString printer;
    int copies = 1;
    bool duplex = false;
    // Kept documents: whose they are.
    QString user;
    bool keep = false;
};

// How one contract of a batch ended.
struct BatchResult
{
    int contractId = 0;
    QString title;
    bool done = false;
    // The file written (export).
    QString path;
    // Why it failed, as the user reads it.
    QString reason;
    // Whether it was tried a second time on a fresh office.
    bool retried = false;
    // The kept copy's ID; 0: none was kept.
    int keptId = 0;
};

struct BatchSummary
{
    QVector<BatchResult> results; // in the order the contracts finished
    bool cancelled = false;
    // Contracts never started because of the cancel.
    int notStarted = 0;
    double seconds = 0;
    // The most memory one office used, in MB, as seen between documents.
    qint64 peakOfficeMb = 0;
    // Offices replaced (crashed, killed or grown too big).
    int officesReplaced = 0;

    int doneCount() const;
    int failedCount() const;
    // "Готово: 9, не удалось: 1" (and how many were left by a cancel).
    QString text() const;
};
