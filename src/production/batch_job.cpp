#include "production/batch_job.h"

int BatchSummary::doneCount() const
{
    int n = 0;
    for (const BatchResult &result : results)
        n += result.done ? 1 : 0;
    return n;
}

int BatchSummary::failedCount() const
{
    return int(results.size()) - doneCount();
}

QString BatchSummary::text() const
{
    QString line = QStringLiteral("Готово: %1, не удалось: %2").arg(doneCount()).arg(failedCount());
    if (cancelled)
        line += QStringLiteral(", отменено: %1").arg(notStarted);
    return line;
}
