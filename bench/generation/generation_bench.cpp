// Measures producing the sample template's document for a number of
// contracts, filled and exported to PDF (what `seprana-cli generate --out
// FILE.pdf` does, without starting the process), in two modes:
//   warm  one office kept running for the whole run (how the program works)
//   cold  a new office started and ended for every document
// Prints per mode
//   generate mode=warm|cold docs=N seconds_per_doc=S load_seconds=L
//            fill_seconds=F export_seconds=E fill=one-pass|in-order
// (one line): L, F and E are the means per document of its three parts:
// load (database, working copy, connection to the office, loading the
// template), fill (values and replacements) and export (writing the PDF,
// closing the document); fill says how the documents were filled.
// --in-order fills with one replace-all per placeholder, as before.
// --items N gives every contract an item list of N lines, so the
// sample's table row stands N times (0, the default: the row goes).
//
// usage: generation_bench [--docs N] [--items N] [--mode warm|cold|both] [--keep DIR] [--in-order]
//
// With --batch N it measures a batch instead, as the journal's "Экспорт..."
// and `seprana-cli generate --out-dir` make it: N contracts on a pool of
// offices (--offices K, default as many as cores), one file each, and prints
//   batch docs=N seconds=S seconds_per_doc=S offices=K peak_office_mb=M
// The offices are started before the clock starts (a program keeps them
// warm); M is the most resident memory one office had between documents.
//
// usage: generation_bench --batch N [--format pdf|odt|docx] [--offices K] [--keep DIR]

#include "common/app_settings.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/database_error.h"
#include "documents/document_generator.h"
#include "data/sample_template.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "production/batch_plan.h"
#include "production/batch_producer.h"
#include "production/office_pool.h"
#include "items/item_store.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int insertRow(AdoConnection &connection, const QString &sql, const QList<QPair<QString, QVariant>> &values)
{
    AdoQuery query(connection);
    query.setText(sql);
    for (const auto &[name, value] : values) {
        if (value.typeId() == QMetaType::Double)
            query.paramByName(name).setValue(value.toDouble());
        else if (value.typeId() == QMetaType::Int)
            query.paramByName(name).setValue(value.toInt());
        else if (value.typeId() == QMetaType::QDateTime)
            query.paramByName(name).setValue(value.toDateTime());
        else
            query.paramByName(name).setValue(value.toString());
    }
    query.execSql();
    return int(query.lastInsertId());
}

// A firm, a client and `docs` contracts on the sample template, with a value
// for its variable.
QList<int> makeContracts(AdoConnection &connection, int docs, int items)
{
    QVector<ItemLine> lines;
    for (int n = 1; n <= items; ++n)
        lines.append({u"Услуга по договору, позиция %1"_s.arg(n), u"ч"_s, Quantity::fromThousandths(1000 + 250 * (n % 7)),
                      Money::fromKopecks(150000 + 1001 * n), n % 5 == 0 ? VatRate::ofPercent(10) : VatRate::ofPercent(20)});
    const QVector<ComputedItem> computedItems = ItemCalculation::compute(lines, {});
    const int firm = insertRow(connection,
        u"INSERT INTO Фирмы (Firm, FirmFullName, ClientDirector, ClientBasis, DirMark, Address, INNKPP, City, "
        "OGRN, Phone, Fax, BankAccount, BankName, CorAccount, BIK) VALUES (:Firm, :FirmFullName, "
        ":ClientDirector, :ClientBasis, :DirMark, :Address, :INNKPP, :City, :OGRN, :Phone, :Fax, "
        ":BankAccount, :BankName, :CorAccount, :BIK)"_s,
        {{u"Firm"_s, u"Альфа"_s}, {u"FirmFullName"_s, u"ООО \"Альфа-Сервис\""_s},
         {u"ClientDirector"_s, u"генерального директора Петрова П.П."_s}, {u"ClientBasis"_s, u"Устава"_s},
         {u"DirMark"_s, u"П.П. Петров"_s}, {u"Address"_s, u"г. Москва, ул. Тверская, д. 1"_s},
         {u"INNKPP"_s, u"7701234567/770101001"_s}, {u"City"_s, u"Москва"_s},
         {u"OGRN"_s, u"1027700000001"_s}, {u"Phone"_s, u"+7 495 111-22-33"_s},
         {u"Fax"_s, u"+7 495 111-22-34"_s}, {u"BankAccount"_s, u"40702810900000000001"_s},
         {u"BankName"_s, u"ПАО \"Банк\""_s}, {u"CorAccount"_s, u"30101810400000000225"_s},
         {u"BIK"_s, u"044525225"_s}});
    const int client = insertRow(connection,
        u"INSERT INTO Клиенты (Организация, ПолноеНаим, ВЛице, НаОсновании, Подпись, Адрес, ИННКПП, КлтТел, "
        "РС, Банк, КС, БИК) VALUES (:Организация, :ПолноеНаим, :ВЛице, :НаОсновании, :Подпись, :Адрес, "
        ":ИННКПП, :КлтТел, :РС, :Банк, :КС, :БИК)"_s,
        {{u"Организация"_s, u"Сидоров"_s}, {u"ПолноеНаим"_s, u"ИП Сидоров С.С."_s},
         {u"ВЛице"_s, u"Сидорова С.С."_s}, {u"НаОсновании"_s, u"свидетельства"_s},
         {u"Подпись"_s, u"С.С. Сидоров"_s}, {u"Адрес"_s, u"г. Санкт-Петербург, Невский пр., д. 10"_s},
         {u"ИННКПП"_s, u"780212345678"_s}, {u"КлтТел"_s, u"+7 812 222-33-44"_s},
         {u"РС"_s, u"40802810500000000002"_s}, {u"Банк"_s, u"АО \"Северный банк\""_s},
         {u"КС"_s, u"30101810900000000790"_s}, {u"БИК"_s, u"044030790"_s}});

    AdoQuery lookup(connection);
    lookup.setText(u"SELECT Шаблоны.ID AS TemplateID, Переменные.ID AS VariableID FROM Шаблоны, Переменные "
                   "WHERE Шаблон=:Шаблон AND Шаблон_ID=Шаблоны.ID"_s);
    lookup.paramByName(u"Шаблон"_s).setValue(SampleTemplate::name());
    lookup.open();
    if (lookup.recordCount() == 0)
        throw DatabaseError(u"The supplied database has no sample template."_s);
    const int templateId = lookup.fieldByName(u"TemplateID"_s).asInteger();
    const int variableId = lookup.fieldByName(u"VariableID"_s).asInteger();

    QList<int> ids;
    for (int n = 1; n <= docs; ++n) {
        const int id = insertRow(connection,
            u"INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID) "
            "VALUES (:Фирма_ID, :Клиент_ID, :Шаблон_ID, :НомерДок, :ДатаДок, :СуммаДок, 1)"_s,
            {{u"Фирма_ID"_s, firm}, {u"Клиент_ID"_s, client}, {u"Шаблон_ID"_s, templateId},
             {u"НомерДок"_s, n}, {u"ДатаДок"_s, QDateTime(QDate(2024, 1, 1).addDays(n), QTime(10, 0))},
             {u"СуммаДок"_s, 1000.0 * n + (n % 2 ? 0.5 : 0.0)}});
        insertRow(connection,
                  u"INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) VALUES (:К, :П, :З)"_s,
                  {{u"К"_s, id}, {u"П"_s, variableId}, {u"З"_s, SampleTemplate::variableValues().first()}});
        ItemStore(connection).replace(id, computedItems);
        ids.append(id);
    }
    return ids;
}

struct Run
{
    AdoConnection &connection;
    QString documentsFolder;
    QString languageFolder;
    QString outFolder;
    bool inOrder = false;
    // Sums over the measured documents.
    DocumentGenerator::Timings parts;
    int onePass = 0;
    int measured = 0;
};

bool exportOne(Run &run, DocumentGenerator &generator, int id, bool measured = true)
{
    const QString out = QDir(run.outFolder).filePath(u"contract-%1.pdf"_s.arg(id));
    QFile::remove(out);
    const Outcome exported = generator.ExportContract(id, out);
    if (!exported) {
        QTextStream(stderr) << "contract " << id << ": " << exported.error() << '\n';
        return false;
    }
    if (measured) {
        const DocumentGenerator::Timings parts = generator.lastTimings();
        run.parts.load += parts.load;
        run.parts.fill += parts.fill;
        run.parts.finish += parts.finish;
        run.onePass += generator.lastFillInOnePass() ? 1 : 0;
        ++run.measured;
    }
    return QFileInfo(out).size() > 0;
}

DocumentGenerator makeGenerator(Run &run, MyWord &word, TInWord &speller)
{
    DocumentGenerator generator(run.connection, word, speller, run.documentsFolder, run.languageFolder);
    generator.setFillInOnePass(!run.inOrder);
    return generator;
}

// Seconds per document, negative on failure.
double warm(Run &run, const QList<int> &ids)
{
    OfficeProcess office;
    MyWord word(office);
    TInWord speller;
    DocumentGenerator generator = makeGenerator(run, word, speller);
    // The program's office is started once per run; the warm figure is
    // what every document after that costs.
    if (!exportOne(run, generator, ids.first(), false))
        return -1;
    QElapsedTimer timer;
    timer.start();
    for (int id : ids) {
        if (!exportOne(run, generator, id))
            return -1;
    }
    return timer.nsecsElapsed() / 1e9 / ids.size();
}

double cold(Run &run, const QList<int> &ids)
{
    QElapsedTimer timer;
    timer.start();
    for (int id : ids) {
        OfficeProcess office;
        MyWord word(office);
        TInWord speller;
        DocumentGenerator generator = makeGenerator(run, word, speller);
        if (!exportOne(run, generator, id))
            return -1;
    }
    return timer.nsecsElapsed() / 1e9 / ids.size();
}

// The batch line, or a negative exit code's opposite on failure.
int batch(AdoConnection &connection, const QString &dbPath, const QList<int> &ids, const QString &documentsFolder,
          const QString &languageFolder, const QString &outFolder, BatchFormat format, int offices)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    OfficePool pool(offices);
    // Warm offices, as the program keeps them.
    for (int i = 0; i < pool.size(); ++i)
        pool.office(i).startInBackground();
    for (int i = 0; i < pool.size(); ++i) {
        MyWord word(pool.office(i));
        if (!word.WordStart()) {
            err << "generation_bench: " << word.lastError() << '\n';
            return 1;
        }
    }
    BatchTask task;
    task.format = format;
    task.outputFolder = outFolder;
    const QVector<BatchItem> items = BatchPlan::make(connection, ids, task);
    BatchProducer producer(pool, dbPath, documentsFolder, languageFolder);
    const BatchSummary summary = producer.run(items, task);
    for (const BatchResult &result : summary.results) {
        if (!result.done) {
            err << "generation_bench: contract " << result.contractId << ": " << result.reason << '\n';
            return 1;
        }
    }
    out << "batch docs=" << summary.doneCount() << " seconds=" << QString::number(summary.seconds, 'f', 2)
        << " seconds_per_doc=" << QString::number(summary.seconds / std::max(1, summary.doneCount()), 'f', 3)
        << " offices=" << pool.size() << " peak_office_mb=" << summary.peakOfficeMb << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    int docs = 20;
    int items = 0;
    QString mode = u"both"_s;
    QString keep;
    bool inOrder = false;
    int batchDocs = 0;
    int offices = 0;
    BatchFormat format = BatchFormat::Pdf;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--docs"_s && i + 1 < args.size()) {
            docs = args.at(++i).toInt();
        } else if (arg == u"--items"_s && i + 1 < args.size()) {
            items = args.at(++i).toInt();
        } else if (arg == u"--mode"_s && i + 1 < args.size()) {
            mode = args.at(++i);
        } else if (arg == u"--keep"_s && i + 1 < args.size()) {
            keep = args.at(++i);
        } else if (arg == u"--in-order"_s) {
            inOrder = true;
        } else if (arg == u"--batch"_s && i + 1 < args.size()) {
            batchDocs = args.at(++i).toInt();
            if (batchDocs < 1) {
                err << "generation_bench: --batch must be at least 1\n";
                return 2;
            }
        } else if (arg == u"--offices"_s && i + 1 < args.size()) {
            offices = args.at(++i).toInt();
        } else if (arg == u"--format"_s && i + 1 < args.size() && BatchFormats::fromName(args.at(i + 1))) {
            format = *BatchFormats::fromName(args.at(++i));
        } else {
            err << "usage: generation_bench [--docs N] [--items N] [--mode warm|cold|both] [--keep DIR] [--in-order]\n"
                   "       generation_bench --batch N [--format pdf|odt|docx] [--offices K] [--keep DIR]\n";
            return 2;
        }
    }
    if (docs < 1 || items < 0 || (mode != u"warm"_s && mode != u"cold"_s && mode != u"both"_s)) {
        err << "generation_bench: --docs must be at least 1, --mode warm, cold or both\n";
        return 2;
    }

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err << "generation_bench: no temporary folder\n";
        return 1;
    }
    const QString dbPath = scratch.filePath(u"QV.DBQ"_s);
    try {
        DatabaseBuilder::createSupplied(dbPath, AppSettings::builtInDefaultPassword());
        AdoConnection connection(u"bench"_s);
        connection.open(dbPath);
        if (batchDocs > 0) {
            const QList<int> batchIds = makeContracts(connection, batchDocs, items);
            const QString outFolder = keep.isEmpty() ? scratch.filePath(u"out"_s) : keep;
            QDir().mkpath(outFolder);
            return batch(connection, dbPath, batchIds, scratch.filePath(u"QV"_s), app.applicationDirPath(),
                         outFolder, format, offices > 0 ? offices : OfficePool::defaultSize());
        }
        const QList<int> ids = makeContracts(connection, docs, items);

        Run run{connection, scratch.filePath(u"QV/"_s), app.applicationDirPath(),
                keep.isEmpty() ? scratch.path() : keep, inOrder, {}, 0, 0};
        QDir().mkpath(run.outFolder);
        // One line per mode; a failed run ends the benchmark.
        const auto measure = [&](const QString &name, double (*runMode)(Run &, const QList<int> &)) {
            run.parts = {};
            run.onePass = 0;
            run.measured = 0;
            const double seconds = runMode(run, ids);
            if (seconds < 0) {
                err << "generation_bench: the " << name << " run failed\n";
                return false;
            }
            const double n = std::max(run.measured, 1);
            const auto figure = [](double value) { return QString::number(value, 'f', 3); };
            out << "generate mode=" << name << " docs=" << docs << " items=" << items
                << " seconds_per_doc=" << figure(seconds)
                << " load_seconds=" << figure(run.parts.load / n)
                << " fill_seconds=" << figure(run.parts.fill / n)
                << " export_seconds=" << figure(run.parts.finish / n)
                << " fill=" << (run.onePass == run.measured ? "one-pass" : run.onePass == 0 ? "in-order" : "mixed")
                << Qt::endl;
            return true;
        };
        if (mode != u"cold"_s && !measure(u"warm"_s, &warm))
            return 1;
        if (mode != u"warm"_s && !measure(u"cold"_s, &cold))
            return 1;
    } catch (const DatabaseError &e) {
        err << "generation_bench: " << e.message() << '\n';
        return 1;
    } catch (const SpellingError &e) {
        err << "generation_bench: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
