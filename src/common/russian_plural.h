#pragma once

#include <QString>

// A count with its noun in the right Russian form: 1 клиент, 3 клиента,
// 11 клиентов, 21 клиент.
namespace RussianPlural {

// one: the form after 1 (and 21, 31…); few: after 2–4 (22–24…); many:
// after 0, 5–20, 25–30…
QString count(qint64 number, const QString &one, const QString &few, const QString &many);

} // namespace RussianPlural
