#pragma once

#include "journal/journal_statement.h"

#include <QDate>
#include <QString>

// What the filter window asks for; each criterion counts only when ticked.
struct FilterCriteria
{
    bool byNumber = false;
    int numberFrom = 0;
    int numberTo = 0;

    bool byDate = false;
    QDate dateFrom;
    QDate dateTo;

    bool byAmount = false;
    double amountFrom = 0;
    double amountTo = 0;

    bool byAuthor = false;
    QString author;        // ФИО; empty when no user was chosen

    bool byGroup = false;
    QString group;         // category name

    bool byClient = false;
    QString clientText;    // a part of the client's short name
};

namespace JournalFilter {

// The escape character of the client condition.
inline constexpr char16_t kLikeEscape = u'\\';

// "%text%" with the pattern characters of text made literal.
QString containsPattern(const QString &text);

// The base journal query followed by one condition per ticked criterion,
// every value bound (the window's FilterData).
JournalStatement statement(const FilterCriteria &criteria);

} // namespace JournalFilter
