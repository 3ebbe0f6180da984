#include "templates/forms/info_pos_edit_form.h"

#include "templates/forms/form_parts.h"
#include "templates/forms/standard_variables_form.h"
#include "templates/forms/var_field_form.h"
#include "templates/template_messages.h"

#include "common/seprana_error.h"
#include "registers/register_list.h"
#include "registers/typed_length.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TInfoPosEditForm::TInfoPosEditForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_templates(connection)
    , m_variables(connection)
    , m_items(connection)
    , m_seams(seams)
    , m_varFieldForm(new TVarFieldForm(connection, seams, this))
{
    setObjectName(QStringLiteral("TInfoPosEditForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Title = new QLineEdit(this);
    Title->setObjectName(QStringLiteral("Title"));
    // 255 characters typed at most; a longer stored title is kept whole.
    CardFields::limitTyping(Title, 255, [this](const QString &notice) {
        m_seams.messages->information(this, QStringLiteral("Сообщение"), notice);
    });
    Title->installEventFilter(this);

    RunFileBtn = new QPushButton(QStringLiteral("Открыть"), this);
    RunFileBtn->setObjectName(QStringLiteral("RunFileBtn"));
    RunFileBtn->setFlat(true);
    RunFileBtn->setAutoDefault(false);
    RunFileBtn->setCursor(Qt::PointingHandCursor);
    RunFileBtn->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; }"));
    connect(RunFileBtn, &QPushButton::clicked, this, &TInfoPosEditForm::RunFileBtnClick);

    // Read-only: nothing is typed here, and a chosen path is shown whole.
    Filename = new QLineEdit(this);
    Filename->setObjectName(QStringLiteral("Filename"));
    Filename->setReadOnly(true);
    Filename->installEventFilter(this);

    OpenFileBtn = new QToolButton(this);
    OpenFileBtn->setObjectName(QStringLiteral("OpenFileBtn"));
    OpenFileBtn->setAutoRaise(true);
    OpenFileBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    OpenFileBtn->setToolTip(QStringLiteral("Указать файл"));
    connect(OpenFileBtn, &QToolButton::clicked, this, &TInfoPosEditForm::OpenFileBtnClick);

    AddVariablesList = new QListWidget(this);
    AddVariablesList->setObjectName(QStringLiteral("AddVariablesList"));
    RegisterList::applyCardLook(AddVariablesList, 13);
    QPalette grey = AddVariablesList->palette();
    grey.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    AddVariablesList->setPalette(grey);
    connect(AddVariablesList, &QListWidget::itemDoubleClicked, this, &TInfoPosEditForm::EditBtnClick);

    AddBtn = FormParts::button(QStringLiteral("Добавить"), QStringLiteral("AddBtn"), this, true);
    EditBtn = FormParts::button(QStringLiteral("Изменить"), QStringLiteral("EditBtn"), this);
    DeleteBtn = FormParts::button(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"), this);
    OKBtn = FormParts::button(QStringLiteral("Создать"), QStringLiteral("OKBtn"), this, true);
    OKBtn->setDefault(true);
    CancelBtn = FormParts::button(QStringLiteral("Отмена"), QStringLiteral("CancelBtn"), this);
    connect(AddBtn, &QPushButton::clicked, this, &TInfoPosEditForm::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TInfoPosEditForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TInfoPosEditForm::DeleteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TInfoPosEditForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *seeAlso = new QLabel(QStringLiteral("см."), this);
    StandardVariablesLink = new QLabel(QStringLiteral("Стандартные переменные"), this);
    StandardVariablesLink->setObjectName(QStringLiteral("StandardVariablesLink"));
    StandardVariablesLink->setCursor(Qt::PointingHandCursor);
    QFont underlined = StandardVariablesLink->font();
    underlined.setUnderline(true);
    StandardVariablesLink->setFont(underlined);
    QPalette blue = StandardVariablesLink->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    StandardVariablesLink->setPalette(blue);
    StandardVariablesLink->installEventFilter(this);

    auto *fields = new QGridLayout;
    fields->addLayout(FormParts::caption(QStringLiteral("Название"), QStringLiteral("шаблона:"), true, this), 0, 0);
    fields->addWidget(Title, 0, 1, 1, 2);
    auto *fileCaption = new QHBoxLayout;
    fileCaption->addLayout(FormParts::caption(QStringLiteral("Файл"), QStringLiteral("с бланком документа:"), true, this));
    fileCaption->addWidget(RunFileBtn);
    fields->addLayout(fileCaption, 1, 0);
    fields->addWidget(Filename, 1, 1);
    fields->addWidget(OpenFileBtn, 1, 2);

    m_copyNote = new QLabel(this);
    m_copyNote->setObjectName(QStringLiteral("OpenedCopyNote"));
    m_copyNote->setWordWrap(true);
    m_copyNote->setText(QStringLiteral("Документ открыт в текстовом редакторе как копия. Правки попадут в базу, "
                                       "если сохранить копию в редакторе и нажать «Сохранить» в этой карточке; "
                                       "иначе копия в базе не сохраняется."));
    m_copyNote->hide();
    fields->addWidget(m_copyNote, 2, 0, 1, 3);

    PricesWithVat = new QCheckBox(QStringLiteral("Цены в спецификации указаны с НДС"), this);
    PricesWithVat->setObjectName(QStringLiteral("PricesWithVat"));
    PricesWithVat->setToolTip(QStringLiteral("Снимите отметку, если цены позиций вводятся без НДС и налог начисляется сверху."));
    fields->addWidget(PricesWithVat, 3, 1, 1, 2);

    auto *variablesCaption = new QLabel(QStringLiteral("Дополнительные переменные:"), this);
    auto *variableButtons = new QVBoxLayout;
    variableButtons->addWidget(AddBtn);
    variableButtons->addWidget(EditBtn);
    variableButtons->addWidget(DeleteBtn);
    variableButtons->addStretch(1);
    auto *link = new QHBoxLayout;
    link->setSpacing(3);
    link->addWidget(seeAlso);
    link->addWidget(StandardVariablesLink);
    variableButtons->addLayout(link);
    auto *variables = new QHBoxLayout;
    variables->addWidget(AddVariablesList, 1);
    variables->addLayout(variableButtons);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(variablesCaption);
    layout->addLayout(variables, 1);
    layout->addLayout(buttons);
    resize(560, 360);
}

QString TInfoPosEditForm::fileFilter()
{
    return QStringLiteral("Все документы (*.doc *.docx *.odt *.rtf);;Документ Word (*.doc)");
}

void TInfoPosEditForm::prepareNew()
{
    setWindowTitle(QStringLiteral("Новый шаблон"));
    OKBtn->setText(QStringLiteral("Создать"));
    m_editMode = false;
    m_id = 0;
    m_opened.reset();
    m_chosenFile.reset();
    m_registeredFileName.clear();
    m_copyNote->hide();
    Title->clear();
    Filename->clear();
    PricesWithVat->setChecked(true);
    AddVariablesList->clear();
    RunFileBtn->hide();
}

void TInfoPosEditForm::prepareEdit(const TemplateRecord &record)
{
    setWindowTitle(QStringLiteral("Редактирование шаблона"));
    OKBtn->setText(QStringLiteral("Сохранить"));
    m_editMode = true;
    m_id = record.id;
    m_opened = m_templates.snapshot(record.id);
    m_chosenFile.reset();
    m_registeredFileName = record.fileName;
    m_copyNote->setVisible(m_openedCopies.contains(m_id));
    Title->setText(record.title);
    Filename->setText(record.fileName);
    PricesWithVat->setChecked(m_items.priceMode(record.id) == PriceMode::IncludingVat);
    loadVariables();
    RunFileBtn->show();
}

bool TInfoPosEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Title || watched == Filename) && event->type() == QEvent::KeyPress) {
        // The apostrophe key does nothing here: titles and file names are
        // typed without it.
        if (static_cast<QKeyEvent *>(event)->text() == QStringLiteral("'"))
            return true;
    }
    if (watched == StandardVariablesLink && event->type() == QEvent::MouseButtonRelease) {
        StandardVariablesLinkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TInfoPosEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_editMode)
        OKBtn->setFocus();
    else
        Title->setFocus();
}

void TInfoPosEditForm::refuse(const QString &message)
{
    m_seams.messages->warning(this, TemplateMessages::captionFor(message), message);
}

bool TInfoPosEditForm::saveEarly()
{
    if (m_editMode)
        return true;
    if (Title->text().trimmed().isEmpty() || Filename->text().isEmpty() || !QFileInfo(Filename->text()).isFile()) {
        refuse(TemplateMessages::incomplete());
        return false;
    }
    try {
        const Expected<int> created = m_templates.create(Title->text(), Filename->text());
        if (!created) {
            refuse(created.error());
            return false;
        }
        // Caption, OK caption and the hidden "Открыть" stay as they are.
        m_editMode = true;
        m_id = *created;
        m_opened = m_templates.snapshot(m_id);
        m_chosenFile.reset();
    } catch (const SepranaError &e) {
        m_seams.messages->error(this, QStringLiteral("Ошибка"), e.message());
        return false;
    }
    emit templatesChanged();
    return true;
}

void TInfoPosEditForm::AddBtnClick()
{
    if (!saveEarly())
        return;
    m_varFieldForm->prepareNew(m_id);
    m_runModal(*m_varFieldForm);
    loadVariables();
}

void TInfoPosEditForm::EditBtnClick()
{
    const int id = selectedVariable();
    if (id == 0)
        return;
    const std::optional<VariableRecord> variable = m_variables.byId(id);
    if (!variable) {
        loadVariables();
        return;
    }
    m_varFieldForm->prepareEdit(m_id, *variable);
    m_runModal(*m_varFieldForm);
    loadVariables();
}

void TInfoPosEditForm::DeleteBtnClick()
{
    const int id = selectedVariable();
    if (id == 0)
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Подтверждение удаления"),
                                    QStringLiteral("Вы действительно хотите удалить переменную?")))
        return;
    m_variables.remove(id);
    delete AddVariablesList->currentItem();
}

void TInfoPosEditForm::StandardVariablesLinkClick()
{
    if (m_standardVariables)
        m_runModal(*m_standardVariables);
}

void TInfoPosEditForm::OKBtnClick()
{
    const QString title = Title->text();
    if (title.trimmed().isEmpty() || Filename->text().isEmpty()) {
        refuse(TemplateMessages::incomplete());
        return;
    }
    try {
        Outcome saved;
        if (m_editMode) {
            // A file chosen here wins; otherwise a copy opened by "Открыть"
            // and saved in the office becomes the template's document,
            // under the name it was registered with.
            std::optional<QString> document = m_chosenFile;
            QString storedName;
            bool copyNotKept = false;
            if (!document) {
                if (const std::optional<QString> edited = editedCopy()) {
                    if (m_seams.messages->askYesNo(this, QStringLiteral("Сохранение шаблона"),
                                                   QStringLiteral("Документ шаблона изменён — сохранить в базе?"))) {
                        document = edited;
                        storedName = m_registeredFileName;
                    }
                    // Stored or declined, these edits are asked about once.
                    takeCopyAsSeen(*edited);
                } else {
                    copyNotKept = copyStillOpen();
                }
            }
            saved = m_templates.update(m_id, title, document, storedName, m_opened);
            if (saved && copyNotKept)
                tellCopyNotKept();
        } else {
            const Expected<int> created = m_templates.create(title, Filename->text());
            if (created)
                m_id = *created;
            else
                saved = Failure{created.error()};
        }
        if (!saved) {
            refuse(saved.error());
            return;
        }
        m_items.setPriceMode(m_id, PricesWithVat->isChecked() ? PriceMode::IncludingVat : PriceMode::BeforeVat);
    } catch (const SepranaError &e) {
        m_seams.messages->error(this, QStringLiteral("Ошибка"), e.message());
        return;
    }
    emit templatesChanged();
    accept();
}

void TInfoPosEditForm::loadVariables()
{
    AddVariablesList->clear();
    if (m_id == 0)
        return;
    const QList<VariableRecord> variables = m_variables.forTemplate(m_id);
    for (const VariableRecord &variable : variables) {
        auto *item = new QListWidgetItem(variable.name, AddVariablesList);
        item->setData(Qt::UserRole, variable.id);
    }
}

int TInfoPosEditForm::selectedVariable() const
{
    const QListWidgetItem *item = AddVariablesList->currentItem();
    if (!item || !item->isSelected())
        return 0;
    return item->data(Qt::UserRole).toInt();
}
