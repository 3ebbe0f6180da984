#pragma once

#include <QString>
#include <QUrl>

// Where the program points people: support mail, the product's page and the
// maker's page. Kept in one place so a change of address is one edit.
namespace ProductLinks {

inline QString supportEmail() { return QStringLiteral("support@seprana.example"); }
inline QUrl productPage() { return QUrl(QStringLiteral("https://seprana.example/")); }
inline QUrl makerPage() { return QUrl(QStringLiteral("https://seprana.example/about/")); }
inline QString makerName() { return QStringLiteral("© Сепрана Софт"); }

} // namespace ProductLinks
