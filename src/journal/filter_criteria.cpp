#include "journal/filter_criteria.h"

using namespace Qt::StringLiterals;

namespace JournalFilter {

QString containsPattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 4);
    pattern.append(u'%');
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == QChar(kLikeEscape))
            pattern.append(QChar(kLikeEscape));
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

JournalStatement statement(const FilterCriteria &criteria)
{
    JournalStatement st = JournalSql::base();
    if (criteria.byNumber) {
        st.add(u"AND НомерДок>=:BeginID AND НомерДок<=:EndID"_s);
        st.bind(u"BeginID"_s).setValue(criteria.numberFrom);
        st.bind(u"EndID"_s).setValue(criteria.numberTo);
    }
    if (criteria.byDate) {
        // By calendar day, whatever time of day is stored and in whichever
        // form the row's date was written: DateValue() reads it as the
        // journal and the documents do.
        st.add(u"AND DateValue(ДатаДок) BETWEEN :BeginRegDate AND :EndRegDate"_s);
        st.bind(u"BeginRegDate"_s).setValue(criteria.dateFrom.toString(Qt::ISODate));
        st.bind(u"EndRegDate"_s).setValue(criteria.dateTo.toString(Qt::ISODate));
    }
    if (criteria.byAmount) {
        st.add(u"AND СуммаДок>=:BeginSumm AND СуммаДок<=:EndSumm"_s);
        st.bind(u"BeginSumm"_s).setValue(criteria.amountFrom);
        st.bind(u"EndSumm"_s).setValue(criteria.amountTo);
    }
    if (criteria.byAuthor) {
        st.add(u"AND Автор_ID=(SELECT ID FROM Пользователи WHERE ФИО=:Username)"_s);
        st.bind(u"Username"_s).setValue(criteria.author);
    }
    if (criteria.byGroup) {
        // Through the client, as every condition names the contract's own
        // columns only (see JournalReader).
        st.add(u"AND Клиент_ID IN (SELECT ID FROM Клиенты WHERE Группа_ID=(SELECT ID FROM Группы WHERE Наименование=:GroupName))"_s);
        st.bind(u"GroupName"_s).setValue(criteria.group);
    }
    if (criteria.byClient) {
        st.add(u"AND Клиент_ID IN (SELECT ID FROM Клиенты WHERE Организация LIKE :ClientText ESCAPE '\\')"_s);
        st.bind(u"ClientText"_s).setValue(containsPattern(criteria.clientText));
    }
    return st;
}

} // namespace JournalFilter
