#include "app/first_start.h"

#include "common/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace FirstStart {

QString emptyChoice()
{
    return QStringLiteral("Создать новую базу");
}

QString demonstrationChoice()
{
    return QStringLiteral("Открыть демонстрационную базу");
}

Outcome createDatabase(const QString &target, const QString &programFolder, Content content)
{
    const QString source = content == Content::Empty ? ProgramFiles::suppliedDatabase(programFolder)
                                                     : ProgramFiles::demonstrationDatabase(programFolder);
    const QString shownTarget = QDir::toNativeSeparators(target);
    if (QFileInfo::exists(target))
        return Failure{QStringLiteral("Файл \"%1\" уже есть; он не будет заменен.").arg(shownTarget), ErrorKind::File};
    QFile supplied(source);
    if (!supplied.open(QIODevice::ReadOnly)) {
        return Failure{QStringLiteral("Не найдена база данных, поставляемая с программой: \"%1\".\n"
                                      "Переустановите программу.")
                           .arg(QDir::toNativeSeparators(source)),
                       ErrorKind::File};
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return Failure{QStringLiteral("Не удается создать папку \"%1\".")
                           .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())),
                       ErrorKind::File};
    // Written whole or not at all: a half-copied database must never be
    // found at the next start.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(supplied.readAll()) != supplied.size() || !copy.commit())
        return Failure{QStringLiteral("Не удается записать файл базы данных \"%1\": %2")
                           .arg(shownTarget, copy.errorString()),
                       ErrorKind::File};
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    return {};
}

bool offerDatabase(const Seams &seams, QWidget *parent, const QString &target, const QString &programFolder)
{
    const QString shownTarget = QDir::toNativeSeparators(target);
    const int chosen = seams.messages->choose(
        parent, QStringLiteral("Сепрана"),
        QStringLiteral("Программа запущена впервые: базы данных у вас еще нет.\n"
                       "Новая база данных будет создана в файле \"%1\".\n\n"
                       "Чтобы познакомиться с программой, можно начать с демонстрационной базы: "
                       "в ней есть фирма, клиенты и несколько договоров.")
            .arg(shownTarget),
        {emptyChoice(), demonstrationChoice()});
    const Content content = chosen == 1 ? Content::Demonstration : Content::Empty;
    const Outcome made = createDatabase(target, programFolder, content);
    if (!made) {
        seams.messages->error(parent, QStringLiteral("Ошибка"),
                              made.error() + QStringLiteral("\nПрограмма будет закрыта."));
        return false;
    }
    seams.messages->information(
        parent, QStringLiteral("Сообщение"),
        (content == Content::Demonstration
             ? QStringLiteral("Демонстрационная база данных создана в файле \"%1\".")
             : QStringLiteral("База данных создана в файле \"%1\"."))
                .arg(shownTarget)
            + QStringLiteral("\nДругой файл можно выбрать в меню \"Управление\" → \"База данных\" → "
                             "\"Расположение базы данных\"."));
    return true;
}

} // namespace FirstStart
