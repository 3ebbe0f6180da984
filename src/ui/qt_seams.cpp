#include "ui/qt_seams.h"

#include "ui/dialog_width.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

class QtMessageBoxes final : public MessageBoxes
{
public:
    void error(QWidget *parent, const QString &caption, const QString &text) override
    {
        QtSeams::messageBox(QMessageBox::Critical, parent, caption, text, QMessageBox::Ok)->exec();
    }
    void warning(QWidget *parent, const QString &caption, const QString &text) override
    {
        QtSeams::messageBox(QMessageBox::Warning, parent, caption, text, QMessageBox::Ok)->exec();
    }
    void information(QWidget *parent, const QString &caption, const QString &text) override
    {
        QtSeams::messageBox(QMessageBox::Information, parent, caption, text, QMessageBox::Ok)->exec();
    }
    bool askYesNo(QWidget *parent, const QString &caption, const QString &text) override
    {
        return QtSeams::messageBox(QMessageBox::Question, parent, caption, text, QMessageBox::Yes | QMessageBox::No)
                   ->exec()
            == QMessageBox::Yes;
    }
    int choose(QWidget *parent, const QString &caption, const QString &text, const QStringList &buttons) override
    {
        const std::unique_ptr<QMessageBox> box =
            QtSeams::messageBox(QMessageBox::Question, parent, caption, text, QMessageBox::NoButton);
        QList<QAbstractButton *> added;
        for (const QString &button : buttons)
            added.append(box->addButton(button, QMessageBox::AcceptRole));
        if (!added.isEmpty()) {
            box->setDefaultButton(static_cast<QPushButton *>(added.first()));
            box->setEscapeButton(added.first());
        }
        box->exec();
        return std::max(0, int(added.indexOf(box->clickedButton())));
    }
};

class QtInputDialog final : public InputDialog
{
public:
    QString askText(QWidget *parent, const QString &caption, const QString &prompt,
                    const QString &prefilled) override
    {
        QInputDialog dialog(parent);
        QtSeams::prepareInput(dialog, caption, prompt, prefilled);
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : prefilled;
    }
};

class QtFileDialog final : public FileDialog
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
};

class QtShell final : public Shell
{
public:
    bool open(const QUrl &target) override { return QDesktopServices::openUrl(target); }
};

class QtClipboard final : public Clipboard
{
public:
    QString text() const override { return QApplication::clipboard()->text(); }
    void setText(const QString &text) override { QApplication::clipboard()->setText(text); }
};

} // namespace

struct QtSeams::Impl
{
    QtMessageBoxes messages;
    QtInputDialog input;
    QtFileDialog files;
    QtShell shell;
    QtClipboard clipboard;
};

std::unique_ptr<QMessageBox> QtSeams::messageBox(QMessageBox::Icon icon, QWidget *parent, const QString &caption,
                                                 const QString &text, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
    if (QAbstractButton *yes = box->button(QMessageBox::Yes))
        yes->setText(QStringLiteral("Да"));
    if (QAbstractButton *no = box->button(QMessageBox::No))
        no->setText(QStringLiteral("Нет"));
    DialogWidth::fitTitle(*box);
    return box;
}

void QtSeams::prepareInput(QInputDialog &dialog, const QString &caption, const QString &prompt,
                           const QString &prefilled)
{
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(prefilled);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    DialogWidth::fitTitle(dialog);
}

QtSeams::QtSeams() : d(std::make_unique<Impl>()) {}
QtSeams::~QtSeams() = default;

Seams QtSeams::seams() const
{
    return Seams{&d->messages, &d->input, &d->files, &d->shell, &d->clipboard};
}
