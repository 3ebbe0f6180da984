#pragma once

#include "documents/generation_fixture.h"
#include "production/batch_plan.h"
#include "production/batch_producer.h"
#include "support/office_fixture.h"

#include <QDir>
#include <QTemporaryDir>

// A database with a small template, the full firm and client, and folders
// of the test's own for the produced files and the working copies.
struct BatchFixture
{
    BatchFixture()
    {
        const QString body = OfficeFixture::paragraph(
            QStringLiteral("Договор № $НОМЕР$ с $КЛИЕНТ$, ИНН $КЛИЕНТ_ИНН$."));
        templateId = db.addTemplate(QStringLiteral("Договор поставки"), OfficeFixture::flatOdt({body, {}, {}}),
                                    QStringLiteral("Договор поставки.fodt"));
        firm = GenerationFixture::addFullFirm(db);
        client = GenerationFixture::addFullClient(db);
    }

    int contract(int number, int templateOf = 0)
    {
        return db.addContract(firm, client, templateOf ? templateOf : templateId, number,
                              QDateTime(QDate(2026, 11, 26), QTime(9, 0)), 1500.5);
    }

    QString outFolder() const { return out.path(); }
    QString documentsFolder() const { return docs.filePath(QStringLiteral("QV")); }

    BatchTask exportTask(BatchFormat format = BatchFormat::Pdf) const
    {
        BatchTask task;
        task.format = format;
        task.outputFolder = outFolder();
        return task;
    }

    // Files in the output folder, hidden ones too (a half-written file would
    // be one).
    QStringList outFiles() const
    {
        return QDir(outFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    TestDatabase db;
    QTemporaryDir out;
    QTemporaryDir docs;
    int templateId = 0;
    int firm = 0;
    int client = 0;
};
