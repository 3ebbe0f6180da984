#include "info/mail_link.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

#include <algorithm>

namespace MailLink {

namespace {

QStringList splitAddresses(const QString &addresses)
{
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    QStringList parts = addresses.split(separator);
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

bool isOneAddress(const QString &address)
{
    // Nothing a link would read as a field, a fragment, an escape or a
    // second address; one "@" with something on both sides and a dot-free
    // end allowed (local networks).
    static const QRegularExpression plain(
        QStringLiteral("\\A[^\\s@?&#%,;:<>\"()\\[\\]\\\\/]+@[^\\s@?&#%,;:<>\"()\\[\\]\\\\/]+\\z"),
        QRegularExpression::UseUnicodePropertiesOption);
    return plain.match(address).hasMatch()
           && std::none_of(address.begin(), address.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Encoded here, so QUrlQuery takes the text as it stands: a "%41" in a
// name stays "%41", a "+" stays a plus.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

bool isPlainAddress(const QString &addresses)
{
    const QStringList parts = splitAddresses(addresses);
    return !parts.isEmpty() && std::all_of(parts.begin(), parts.end(), isOneAddress);
}

QUrl build(const QString &addresses, const QString &subject, const QString &body)
{
    if (!isPlainAddress(addresses))
        return {};
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(splitAddresses(addresses).join(u','), QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), encoded(subject));
    query.addQueryItem(QStringLiteral("body"), encoded(body));
    link.setQuery(query);
    return link;
}

QString notAnAddress(const QString &addresses)
{
    return QStringLiteral("«%1» не похоже на адрес электронной почты: письмо не подготовлено.\n"
                          "Укажите адрес вида имя@домен (несколько адресов — через запятую).")
        .arg(addresses);
}

} // namespace MailLink
