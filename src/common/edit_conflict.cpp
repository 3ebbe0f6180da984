/*
 * Builds the Russian refusals shown when another user changed or deleted a card's record.
 * ChangedFields::failure and deletedFailure wrap them in a Failure of kind Changed or NotFound,
 * and both texts end with kept()'s note.
 */
#include "common/edit_conflict.h"

namespace {

QString kept()
{
    return QStringLiteral("Ваши изменения не сохранены и остались в карточке.");
}

} // namespace

Failure ChangedFields::failure(const QString &what) const
{
    return Failure{EditConflict::changed(what, m_captions), ErrorKind::Changed};
}

QString EditConflict::changed(const QString &what, const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(QStringLiteral("«%1»").arg(field));
    // One caption gives "поле «Телефон»" and two give "поля «Телефон», «Факс»"; an empty list also
    // takes the plural.
    const QString named = (fields.size() == 1 ? QStringLiteral("поле ") : QStringLiteral("поля "))
                          + quoted.join(QStringLiteral(", "));
    return QStringLiteral("Пока карточка была открыта, другой пользователь изменил %1: %2.\n").arg(what, named)
           + kept()
           + QStringLiteral(" Чтобы увидеть новые данные, закройте карточку и откройте её снова.");
}

QString EditConflict::deleted(const QString &what)
{
    return QStringLiteral("Пока карточка была открыта, другой пользователь удалил %1.\n").arg(what) + kept();
}

Failure EditConflict::deletedFailure(const QString &what)
{
    return Failure{deleted(what), ErrorKind::NotFound};
}
