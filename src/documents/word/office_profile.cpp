#include "documents/word/office_profile.h"

#include <QDir>
#include <QFile>

namespace OfficeProfile {

namespace {

// The office reads the user's settings from this file at start; a setting
// here wins over the one it would take from the environment's locale.
QByteArray registryModifications()
{
    const auto setting = [](const char16_t *path, const char16_t *name, const QString &value) {
        return QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"%2\" oor:op=\"fuse\"><value>%3</value></prop></item>\n")
            .arg(QString::fromUtf16(path), QString::fromUtf16(name), value);
    };
    const QString locale = QString::fromUtf16(kLocale);
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\""
                                       " xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
                                       " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n")
        + setting(u"/org.openoffice.Setup/L10N", u"ooLocale", locale)
        + setting(u"/org.openoffice.Office.Linguistic/General", u"UILocale", locale)
        + setting(u"/org.openoffice.Office.Linguistic/General", u"DefaultLocale", locale)
        // Every run starts on a fresh profile: no first-start tip each time
        // a contract is viewed.
        + setting(u"/org.openoffice.Office.Common/Misc", u"ShowTipOfTheDay", QStringLiteral("false"))
        // Contracts are filled, not edited: no editing-session marks on
        // the filled text. A template filled again after its changes were
        // taken back would otherwise keep the marks of the fill before on
        // paragraphs that had been split, and differ from a fresh one.
        + setting(u"/org.openoffice.Office.Writer/Comparison", u"StoreRSID", QStringLiteral("false"))
        + QStringLiteral("</oor:items>\n");
    return xml.toUtf8();
}

} // namespace

Outcome prepare(const QString &profileDir)
{
    const QString userDir = profileDir + QStringLiteral("/user");
    if (!QDir().mkpath(userDir))
        return Failure{QStringLiteral("Не удается создать папку профиля LibreOffice «%1».")
                           .arg(QDir::toNativeSeparators(userDir))};
    QFile file(userDir + QStringLiteral("/registrymodifications.xcu"));
    const QByteArray content = registryModifications();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return Failure{QStringLiteral("Не удается записать настройки LibreOffice «%1»: %2")
                           .arg(QDir::toNativeSeparators(file.fileName()), file.errorString())};
    return {};
}

} // namespace OfficeProfile
