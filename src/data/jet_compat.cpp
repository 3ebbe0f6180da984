#include "data/jet_compat.h"

#include "data/stored_date.h"

#include <QLocale>
#include <QStringList>
#include <QVarLengthArray>

namespace JetCompat {

namespace {

// One step of a LIKE pattern: a run of anything (%), any one character
// (_), or one character compared case-blind (stored folded).
struct PatternStep
{
    enum Kind : char { AnyRun, AnyOne, Letter };
    Kind kind;
    char16_t folded;
};

// Letters are compared one UTF-16 unit at a time, each folded alone, as the
// collation compares one-letter texts; _ stands for one unit.
char16_t fold(QChar c)
{
    return char16_t(QChar::toCaseFolded(c.unicode()));
}

QVarLengthArray<PatternStep, 64> stepsOf(const QString &pattern, QChar escape)
{
    QVarLengthArray<PatternStep, 64> steps;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The escape makes the next character plain; as the last character
        // it is itself.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size())
            steps.append({PatternStep::Letter, fold(pattern.at(++i))});
        else if (c == u'%')
            steps.append({PatternStep::AnyRun, 0});
        else if (c == u'_')
            steps.append({PatternStep::AnyOne, 0});
        else
            steps.append({PatternStep::Letter, fold(c)});
    }
    return steps;
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    const int folded = a.toCaseFolded().compare(b.toCaseFolded());
    return folded < 0 ? -1 : (folded > 0 ? 1 : 0);
}

bool likeMatches(const QString &pattern, const QString &text, QChar escape)
{
    const QVarLengthArray<PatternStep, 64> steps = stepsOf(pattern, escape);
    QVarLengthArray<char16_t, 256> folded(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[i] = fold(text.at(i));

    // Every step but a run takes exactly one character, so when a later
    // step fails it is enough to let the latest run take one character
    // more: the earlier runs never need to give any back. At most
    // (text length) x (pattern length) steps, whatever the pattern.
    const qsizetype stepCount = steps.size();
    const qsizetype textLength = folded.size();
    qsizetype step = 0;
    qsizetype at = 0;
    qsizetype afterRun = -1; // the step after the latest run, -1 before any
    qsizetype runEnd = 0;    // where the text after that run starts for now
    while (at < textLength) {
        if (step < stepCount && steps[step].kind == PatternStep::AnyRun) {
            afterRun = ++step;
            runEnd = at;
            continue;
        }
        if (step < stepCount
            && (steps[step].kind == PatternStep::AnyOne || steps[step].folded == folded[at])) {
            ++step;
            ++at;
            continue;
        }
        if (afterRun < 0)
            return false;
        step = afterRun;
        at = ++runEnd;
    }
    while (step < stepCount && steps[step].kind == PatternStep::AnyRun)
        ++step;
    return step == stepCount;
}

QDate dateValue(const QString &raw)
{
    // The same reading as the journal's and the documents'.
    return StoredDate::day(raw);
}

} // namespace JetCompat
