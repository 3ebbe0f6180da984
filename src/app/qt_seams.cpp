#include "app/qt_seams.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

class QtMessageBoxes final : public MessageBoxes
{
public:
    void error(QWidget *parent, const QString &caption, const QString &text) override
    {
        QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
    }
    void warning(QWidget *parent, const QString &caption, const QString &text) override
    {
        QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
    }
    void information(QWidget *parent, const QString &caption, const QString &text) override
    {
        QMessageBox::information(parent, caption, text, QMessageBox::Ok);
    }
    bool askYesNo(QWidget *parent, const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setButtonText(QMessageBox::Yes, QStringLiteral("Да"));
        box.setButtonText(QMessageBox::No, QStringLiteral("Нет"));
        return box.exec() == QMessageBox::Yes;
    }
};

class QtInputDialog final : public InputDialog
{
public:
    QString askText(QWidget *parent, const QString &caption, const QString &prompt,
                    const QString &prefilled) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(prefilled);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Отмена"));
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

QtSeams::QtSeams() : d(std::make_unique<Impl>()) {}
QtSeams::~QtSeams() = default;

Seams QtSeams::seams() const
{
    return Seams{&d->messages, &d->input, &d->files, &d->shell, &d->clipboard};
}
