#include "app/data_base_path_form.h"

#include "common/app_settings.h"
#include "common/database_locator.h"
#include "common/seprana_error.h"
#include "data/ado_connection.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDataBasePathForm::TDataBasePathForm(AdoConnection &connection, const Seams &seams, QString settingsDir,
                                     QString defaultPath, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_seams(seams)
    , m_settingsDir(std::move(settingsDir))
    , m_defaultPath(std::move(defaultPath))
{
    setObjectName(QStringLiteral("TDataBasePathForm"));
    setWindowTitle(QStringLiteral("Расположение базы данных"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto *pathCaption = new QLabel(QStringLiteral("Путь к базе данных:"), this);
    Path = new QLineEdit(this);
    Path->setObjectName(QStringLiteral("Path"));
    pathCaption->setBuddy(Path);
    const auto button = [this](const QString &caption, const QString &name) {
        auto *created = new QPushButton(caption, this);
        created->setObjectName(name);
        created->setAutoDefault(false);
        return created;
    };
    BrowseBtn = button(QStringLiteral("Обзор"), QStringLiteral("BrowseBtn"));
    DefaultBtn = button(QStringLiteral("По умолчанию"), QStringLiteral("DefaultBtn"));
    ApplyBtn = button(QStringLiteral("Применить"), QStringLiteral("ApplyBtn"));
    QFont bold = ApplyBtn->font();
    bold.setBold(true);
    ApplyBtn->setFont(bold);
    ApplyBtn->setDefault(true);
    CancelBtn = button(QStringLiteral("Закрыть"), QStringLiteral("CancelBtn"));

    connect(Path, &QLineEdit::textChanged, this, [this] { ApplyBtn->setEnabled(true); });
    connect(BrowseBtn, &QPushButton::clicked, this, &TDataBasePathForm::BrowseBtnClick);
    connect(DefaultBtn, &QPushButton::clicked, this, &TDataBasePathForm::DefaultBtnClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TDataBasePathForm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *pathLine = new QHBoxLayout;
    pathLine->addWidget(Path, 1);
    pathLine->addWidget(BrowseBtn);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DefaultBtn);
    buttons->addStretch(1);
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pathCaption);
    layout->addLayout(pathLine);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Path->setMinimumWidth(420);
}

QString TDataBasePathForm::defaultPath() const
{
    return m_defaultPath;
}

void TDataBasePathForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TDataBasePathForm::FormActivate()
{
    const QString stored = AppSettings(m_settingsDir).dataBasePath();
    QString path;
    if (stored.isEmpty())
        path = defaultPath();
    else if (!QFileInfo::exists(stored))
        path = QDir(stored).filePath(QString::fromUtf16(DatabaseLocator::kDefaultFileName));
    else if (QFileInfo(stored).isDir())
        path = QDir(stored).filePath(QString::fromUtf16(DatabaseLocator::kDefaultFileName));
    else
        path = stored;
    Path->setText(QDir::toNativeSeparators(path));
    ApplyBtn->setEnabled(false);
    Path->setFocus();
}

void TDataBasePathForm::BrowseBtnClick()
{
    const QString chosen = m_seams.files->openFileName(this, QStringLiteral("Укажите файл базы данных..."),
                                                       QStringLiteral("*.DBQ (*.DBQ)"));
    if (!chosen.isEmpty())
        Path->setText(QDir::toNativeSeparators(chosen));
}

void TDataBasePathForm::DefaultBtnClick()
{
    Path->setText(QDir::toNativeSeparators(defaultPath()));
}

void TDataBasePathForm::fail(const QString &text)
{
    m_seams.messages->error(this, QStringLiteral("Ошибка"), text);
}

void TDataBasePathForm::ApplyBtnClick()
{
    const QString path = QDir::fromNativeSeparators(Path->text());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        fail(QStringLiteral("Путь к базе данных указан неверно."));
        return;
    }
    // Try the file on a connection of its own first: the program's
    // connection and the stored path change only for a file of ours.
    try {
        AdoConnection trial(QStringLiteral("location-trial"));
        trial.open(path);
    } catch (const SepranaError &error) {
        fail(error.message());
        return;
    }

    // An installed program keeps config.ini in the user's configuration
    // folder, which the first choice of a location makes.
    QDir().mkpath(m_settingsDir);
    AppSettings settings(m_settingsDir);
    const QString storedBefore = settings.dataBasePath();
    if (!settings.setDataBasePath(path)) {
        fail(QStringLiteral("Не удается записать файл настроек \"%1\"; расположение базы данных не изменено.")
                 .arg(QDir::toNativeSeparators(settings.iniPath())));
        return;
    }

    const QString previous = m_connection.filePath();
    try {
        m_connection.close();
        m_connection.open(path);
    } catch (const SepranaError &error) {
        // Back to the file that worked, stored path included.
        settings.setDataBasePath(storedBefore);
        if (!previous.isEmpty())
            m_connection.open(previous);
        fail(error.message());
        return;
    }
    emit databaseChanged(path);
    accept();
}
