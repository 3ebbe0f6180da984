#include "app/data_base_path_form.h"

#include "common/app_settings.h"
#include "common/database_locator.h"
#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_url.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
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

    FileChoice = new QRadioButton(QStringLiteral("Файл"), this);
    FileChoice->setObjectName(QStringLiteral("FileChoice"));
    ServerChoice = new QRadioButton(QStringLiteral("Сервер PostgreSQL"), this);
    ServerChoice->setObjectName(QStringLiteral("ServerChoice"));
    auto *choices = new QButtonGroup(this);
    choices->addButton(FileChoice);
    choices->addButton(ServerChoice);
    FileChoice->setChecked(true);

    m_serverPart = new QWidget(this);
    ServerHost = new QLineEdit(m_serverPart);
    ServerHost->setObjectName(QStringLiteral("ServerHost"));
    ServerPort = new QSpinBox(m_serverPart);
    ServerPort->setObjectName(QStringLiteral("ServerPort"));
    ServerPort->setRange(1, 65535);
    ServerPort->setValue(5432);
    ServerDatabase = new QLineEdit(m_serverPart);
    ServerDatabase->setObjectName(QStringLiteral("ServerDatabase"));
    ServerUser = new QLineEdit(m_serverPart);
    ServerUser->setObjectName(QStringLiteral("ServerUser"));
    CheckBtn = button(QStringLiteral("Проверить"), QStringLiteral("CheckBtn"));
    CheckBtn->setToolTip(QStringLiteral("Подключиться к серверу и сообщить, что на нём найдено"));
    auto *serverForm = new QFormLayout(m_serverPart);
    serverForm->setContentsMargins(0, 0, 0, 0);
    serverForm->addRow(QStringLiteral("Сервер:"), ServerHost);
    serverForm->addRow(QStringLiteral("Порт:"), ServerPort);
    serverForm->addRow(QStringLiteral("База данных:"), ServerDatabase);
    serverForm->addRow(QStringLiteral("Пользователь:"), ServerUser);
    auto *passwordNote = new QLabel(QStringLiteral("Пароль берётся из PGPASSWORD или файла ~/.pgpass."), m_serverPart);
    passwordNote->setWordWrap(true);
    serverForm->addRow(passwordNote);
    serverForm->addRow(QString(), CheckBtn);
    for (QLineEdit *field : {ServerHost, ServerDatabase, ServerUser})
        connect(field, &QLineEdit::textChanged, this, [this] { ApplyBtn->setEnabled(true); });
    connect(ServerPort, &QSpinBox::valueChanged, this, [this] { ApplyBtn->setEnabled(true); });
    connect(CheckBtn, &QPushButton::clicked, this, &TDataBasePathForm::CheckBtnClick);
    connect(FileChoice, &QRadioButton::toggled, this, [this] {
        showChoice();
        ApplyBtn->setEnabled(true);
    });

    m_filePart = new QWidget(this);
    auto *pathLine = new QHBoxLayout(m_filePart);
    pathLine->setContentsMargins(0, 0, 0, 0);
    pathLine->addWidget(Path, 1);
    pathLine->addWidget(BrowseBtn);
    auto *choiceLine = new QHBoxLayout;
    choiceLine->addWidget(FileChoice);
    choiceLine->addWidget(ServerChoice);
    choiceLine->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DefaultBtn);
    buttons->addStretch(1);
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choiceLine);
    layout->addWidget(pathCaption);
    layout->addWidget(m_filePart);
    layout->addWidget(m_serverPart);
    layout->addLayout(buttons);
    m_pathCaption = pathCaption;
    showChoice();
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

void TDataBasePathForm::showChoice()
{
    const bool file = FileChoice->isChecked();
    m_filePart->setVisible(file);
    m_pathCaption->setVisible(file);
    DefaultBtn->setVisible(file);
    m_serverPart->setVisible(!file);
}

QString TDataBasePathForm::serverUrl() const
{
    ServerAddress address;
    address.host = ServerHost->text().trimmed();
    address.port = ServerPort->value();
    address.database = ServerDatabase->text().trimmed();
    address.user = ServerUser->text().trimmed();
    if (address.host.isEmpty() || address.database.isEmpty())
        return {};
    return address.url();
}

void TDataBasePathForm::CheckBtnClick()
{
    const QString url = serverUrl();
    if (url.isEmpty()) {
        fail(QStringLiteral("Укажите сервер и базу данных."));
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString found;
    QString failure;
    try {
        AdoConnection trial(QStringLiteral("location-check"));
        trial.open(url);
        AdoQuery query(trial);
        query.setText(QStringLiteral("SELECT count(*) AS cnt FROM Контракты"));
        query.open();
        const qint64 contracts = query.fieldByName(QStringLiteral("cnt")).asLargeInt();
        query.clear();
        query.setText(QStringLiteral("SELECT version() AS v"));
        query.open();
        found = QStringLiteral("Соединение с сервером %1 установлено: это база данных Сепраны, договоров в журнале: %2.\n%3")
                    .arg(ServerAddress::parse(url)->display())
                    .arg(contracts)
                    .arg(query.fieldByName(QStringLiteral("v")).asString().section(u',', 0, 0));
    } catch (const SepranaError &error) {
        failure = error.message();
    }
    QGuiApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        fail(failure);
    else
        m_seams.messages->information(this, QStringLiteral("Сообщение"), found);
}

void TDataBasePathForm::FormActivate()
{
    const QString storedUrl = AppSettings(m_settingsDir).dataBaseUrl();
    if (const std::optional<ServerAddress> address = ServerAddress::parse(storedUrl)) {
        ServerChoice->setChecked(true);
        ServerHost->setText(address->host);
        ServerPort->setValue(address->port);
        ServerDatabase->setText(address->database);
        ServerUser->setText(address->user);
    } else {
        FileChoice->setChecked(true);
        ServerPort->setValue(5432);
    }
    showChoice();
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

void TDataBasePathForm::applyServer()
{
    const QString url = serverUrl();
    if (url.isEmpty()) {
        fail(QStringLiteral("Укажите сервер и базу данных."));
        return;
    }
    try {
        AdoConnection trial(QStringLiteral("location-trial"));
        trial.open(url);
    } catch (const SepranaError &error) {
        fail(error.message());
        return;
    }
    AppSettings settings(m_settingsDir);
    const QString storedBefore = settings.dataBaseUrl();
    if (!settings.setDataBaseUrl(url)) {
        fail(QStringLiteral("Не удается записать файл настроек \"%1\"; расположение базы данных не изменено.")
                 .arg(QDir::toNativeSeparators(settings.iniPath())));
        return;
    }
    const QString previous = m_connection.filePath();
    try {
        m_connection.close();
        m_connection.open(url);
    } catch (const SepranaError &error) {
        settings.setDataBaseUrl(storedBefore);
        if (!previous.isEmpty()) {
            try {
                m_connection.open(previous);
            } catch (const SepranaError &) {
            }
        }
        fail(error.message());
        return;
    }
    emit databaseChanged(url);
    accept();
}

void TDataBasePathForm::ApplyBtnClick()
{
    // A server's URL typed or pasted as the path names that server.
    if (const std::optional<ServerAddress> typed = ServerAddress::parse(Path->text());
        FileChoice->isChecked() && typed) {
        ServerHost->setText(typed->host);
        ServerPort->setValue(typed->port);
        ServerDatabase->setText(typed->database);
        ServerUser->setText(typed->user);
        ServerChoice->setChecked(true);
    }
    if (ServerChoice->isChecked()) {
        applyServer();
        return;
    }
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
    const QString storedUrlBefore = settings.dataBaseUrl();
    // A file chosen: the server named before is no longer used.
    if (!settings.setDataBasePath(path) || !settings.setDataBaseUrl(QString())) {
        settings.setDataBasePath(storedBefore);
        fail(QStringLiteral("Не удается записать файл настроек \"%1\"; расположение базы данных не изменено.")
                 .arg(QDir::toNativeSeparators(settings.iniPath())));
        return;
    }

    const QString previous = m_connection.filePath();
    try {
        m_connection.close();
        m_connection.open(path);
    } catch (const SepranaError &error) {
        // Back to the database that worked, stored location included.
        settings.setDataBasePath(storedBefore);
        settings.setDataBaseUrl(storedUrlBefore);
        if (!previous.isEmpty())
            m_connection.open(previous);
        fail(error.message());
        return;
    }
    emit databaseChanged(path);
    accept();
}
