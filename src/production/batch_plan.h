#pragma once

#include "production/batch_job.h"

#include <QList>

class AdoConnection;

// Names every contract's file before the batch begins, so that two
// contracts with equal numbers and clients never share one.
namespace BatchPlan {

// One item per ID, in the given order. A contract that cannot be read
// gets its reason instead of a file name: it will be reported as failed,
// and the others go on. Throws nothing.
QVector<BatchItem> make(AdoConnection &connection, const QList<int> &contractIds, const BatchTask &task);

} // namespace BatchPlan
