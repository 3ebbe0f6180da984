#include "info/help_links.h"

#include "common/login_name.h"

#include "info/product_links.h"

#include <QDir>



using namespace Qt::StringLiterals;

namespace {

// Characters that would end the body or start another field of the link.
// Everything else in the name goes in as it is.
QString escapeForMailBody(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'%': result += QStringLiteral("%25"); break;
        case u'&': result += QStringLiteral("%26"); break;
        case u'#': result += QStringLiteral("%23"); break;
        default: result += c; break;
        }
    }
    return result;
}

} // namespace

HelpLinks::HelpLinks(Seams seams, const QString &programFolder)
    : m_seams(seams)
    , m_programFolder(programFolder)
{
}

QString HelpLinks::manualPath() const
{
    return QDir(m_programFolder).absoluteFilePath(u"Инструкция.doc"_s);
}

QString HelpLinks::licensePath() const
{
    return QDir(m_programFolder).absoluteFilePath(u"License.txt"_s);
}

void HelpLinks::openManual() const
{
    open(QUrl::fromLocalFile(manualPath()));
}

void HelpLinks::openLicense() const
{
    open(QUrl::fromLocalFile(licensePath()));
}

QString HelpLinks::supportLink(const QString &userName)
{
    return u"mailto:"_s + ProductLinks::supportEmail()
        + u"?subject=Сепрана&body=Здравствуйте, уважаемые разработчики!%0d%0d%0d%0d%0d%0dС уважением, "_s
        + escapeForMailBody(supportUserName(userName));
}

void HelpLinks::writeToSupport(const QString &userName) const
{
    open(QUrl(supportLink(userName), QUrl::TolerantMode));
}

void HelpLinks::openWebPage() const
{
    open(ProductLinks::productPage());
}

void HelpLinks::open(const QUrl &target) const
{
    if (m_seams.shell)
        m_seams.shell->open(target);
}

QString supportUserName(const QString &name)
{
    // The name used to be read into 255 characters, the terminator included.
    constexpr int BufferSize = 255;
    if (name.isEmpty() || name.size() >= BufferSize)
        return QStringLiteral("Unknown");
    return name;
}

QString operatingSystemUserName()
{
    return supportUserName(loginName());
}
