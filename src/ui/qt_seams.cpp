#include "ui/qt_seams.h"

#include "ui/dialog_width.h"
#include "ui/export_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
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
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
};

class QtBatchDialogs final : public BatchDialogs
{
public:
    std::optional<ExportChoice> chooseExport(QWidget *parent, const QString &folder, const QString &format,
                                             int count) override
    {
        ExportDialog dialog(folder, format, count, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return ExportChoice{dialog.folder(), dialog.format()};
    }
    std::optional<PrintChoice> choosePrinter(QWidget *parent, int count) override
    {
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(count == 1 ? QStringLiteral("Печать")
                                         : QStringLiteral("Печать выбранных: %1").arg(count));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return PrintChoice{printer.printerName(), std::max(1, printer.copyCount()),
                           printer.duplex() != QPrinter::DuplexNone};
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
    QtBatchDialogs batch;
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
    return Seams{&d->messages, &d->input, &d->files, &d->shell, &d->clipboard, &d->batch};
}
