#include "contracts/contract_writer.h"

#include "contracts/contract_book.h"
#include "contracts/contract_messages.h"

#include "common/edit_conflict.h"
#include "items/item_store.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/row_lock.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

std::optional<int> lookUpId(AdoConnection &connection, const QString &sql, const QString &name)
{
    AdoQuery query(connection);
    query.setText(sql);
    query.paramByName(QStringLiteral("Name")).setValue(name);
    query.open();
    if (query.eof())
        return std::nullopt;
    return query.fieldByName(QStringLiteral("ID")).asInteger();
}

void bindParties(AdoQuery &query, int firmId, int clientId, int templateId)
{
    query.paramByName(QStringLiteral("Фирма_ID")).setValue(firmId);
    query.paramByName(QStringLiteral("Клиент_ID")).setValue(clientId);
    query.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
}

// Whether another contract of the contract's template has its number, as
// both are stored now.
bool numberTaken(AdoConnection &connection, int contractId)
{
    AdoQuery query(connection);
    query.add(QStringLiteral("SELECT count(*) AS N FROM Контракты, Контракты AS Saved"));
    query.add(QStringLiteral("WHERE Saved.ID=:ID AND Контракты.ID<>Saved.ID"));
    query.add(QStringLiteral("AND Контракты.Шаблон_ID=Saved.Шаблон_ID AND Контракты.НомерДок=Saved.НомерДок"));
    query.paramByName(QStringLiteral("ID")).setValue(contractId);
    query.open();
    return query.fieldByName(QStringLiteral("N")).asInteger() > 0;
}

// How many times a save waits for the write lock. Under many writers one
// wait of the connection's busy timeout can go by without a turn; nothing
// is done before the lock is held, so waiting again is safe.
constexpr int kWriteAttempts = 3;

std::unique_ptr<TransactionGuard> beginWrite(AdoConnection &connection)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<TransactionGuard>(connection, TransactionGuard::Write);
        } catch (const DatabaseError &) {
            if (attempt == kWriteAttempts)
                throw;
        }
    }
}

QString variableName(AdoConnection &connection, int variableId)
{
    AdoQuery query(connection);
    query.setText(QStringLiteral("SELECT VarName FROM Переменные WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(variableId);
    query.open();
    const QString name = query.fieldByName(QStringLiteral("VarName")).asString();
    return name.isEmpty() ? QStringLiteral("Значения переменных") : name;
}

// The contract as stored now against the one the wizard opened.
Outcome unchangedSince(AdoConnection &connection, const StoredContract &opened)
{
    const std::optional<StoredContract> stored = ContractBook(connection).read(opened.id);
    if (!stored)
        return Failure{ContractMessages::contractGone(opened.id), ErrorKind::NotFound};
    ChangedFields changes;
    changes.compare(QStringLiteral("Фирма"), opened.firm, stored->firm);
    changes.compare(QStringLiteral("Клиент"), opened.client, stored->client);
    changes.compare(QStringLiteral("Шаблон"), opened.templateTitle, stored->templateTitle);
    changes.compare(QStringLiteral("Номер"), opened.numberText, stored->numberText);
    changes.compare(QStringLiteral("Дата"), opened.dateText, stored->dateText);
    changes.compare(QStringLiteral("Сумма"), opened.storedAmount, stored->storedAmount);
    changes.compare(QStringLiteral("Сумма"), opened.amountText, stored->amountText);
    QList<int> variables = opened.savedValues.keys() + stored->savedValues.keys();
    std::sort(variables.begin(), variables.end());
    variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
    for (const int variable : std::as_const(variables)) {
        if (opened.savedValues.value(variable) != stored->savedValues.value(variable)
            || opened.savedValues.contains(variable) != stored->savedValues.contains(variable))
            changes.add(variableName(connection, variable));
    }
    if (changes.isEmpty())
        return {};
    const QString what = opened.numberText.isEmpty() ? QStringLiteral("контракт с кодом %1").arg(opened.id)
                                                     : QStringLiteral("контракт № %1").arg(opened.numberText);
    return changes.failure(what);
}

void saveValue(AdoConnection &connection, int contractId, const VariableValue &value)
{
    AdoQuery existing(connection);
    existing.setText(QStringLiteral("SELECT ID FROM Значения WHERE Контракт_ID=:Контракт_ID AND Переменная_ID=:Переменная_ID"));
    existing.paramByName(QStringLiteral("Контракт_ID")).setValue(contractId);
    existing.paramByName(QStringLiteral("Переменная_ID")).setValue(value.variableId);
    existing.open();

    AdoQuery write(connection);
    if (!existing.eof()) {
        write.setText(QStringLiteral("UPDATE Значения SET Значение=:Значение WHERE ID=:ID"));
        write.paramByName(QStringLiteral("ID")).setValue(existing.fieldByName(QStringLiteral("ID")).asInteger());
    } else {
        write.setText(QStringLiteral("INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) "
                                     "VALUES (:Контракт_ID, :Переменная_ID, :Значение)"));
        write.paramByName(QStringLiteral("Контракт_ID")).setValue(contractId);
        write.paramByName(QStringLiteral("Переменная_ID")).setValue(value.variableId);
    }
    // An empty value is kept as the empty text, not as no value.
    write.paramByName(QStringLiteral("Значение")).setValue(value.value.isNull() ? QStringLiteral("") : value.value);
    write.execSql();
}

} // namespace

Outcome ContractWriter::check(const ContractDraft &draft)
{
    if (draft.firm.isEmpty())
        return Failure{ContractMessages::noFirm()};
    if (draft.client.isEmpty())
        return Failure{ContractMessages::noClient()};
    if (draft.templateTitle.isEmpty())
        return Failure{ContractMessages::noTemplate()};
    // A kept value is written as it stands, whatever it is.
    const bool editing = draft.id != 0;
    if (!(editing && draft.keepNumber) && draft.number && (*draft.number < MinNumber || *draft.number > MaxNumber))
        return Failure{ContractMessages::numberOutOfRange(*draft.number)};
    if (!(editing && draft.keepDate) && !draft.date.isValid())
        return Failure{ContractMessages::noDate()};
    const bool amountOfItems = draft.amountFollowsItems && draft.items && !draft.items->isEmpty();
    if (!(editing && draft.keepAmount) && !amountOfItems && draft.amount < 0)
        return Failure{ContractMessages::negativeAmount(Money::fromDouble(draft.amount).toGroupedText()),
                       ErrorKind::Incomplete};
    // The sums depend on the template and the firm; what is checked here
    // holds for any of them.
    if (draft.items) {
        if (Outcome lines = ItemCalculation::check(*draft.items, ItemRules{PriceMode::BeforeVat, false}); !lines)
            return lines;
    }
    return {};
}

Expected<SavedContract> ContractWriter::save(const ContractDraft &draft, int authorId,
                                             const std::optional<StoredContract> &opened)
{
    if (Outcome checked = check(draft); !checked)
        return Failure{checked.error()};

    const std::unique_ptr<TransactionGuard> transaction = beginWrite(m_connection);
    if (draft.id != 0 && opened) {
        if (Outcome unchanged = unchangedSince(m_connection, *opened); !unchanged)
            return unchanged.failure();
    }

    const std::optional<int> firmId = lookUpId(
        m_connection, QStringLiteral("SELECT ID FROM Фирмы WHERE Firm=:Name and Active=True ORDER BY ID"), draft.firm);
    if (!firmId)
        return Failure{ContractMessages::firmGone(draft.firm)};
    const std::optional<int> clientId = lookUpId(
        m_connection, QStringLiteral("SELECT ID FROM Клиенты WHERE Организация=:Name and Активно=True ORDER BY ID"),
        draft.client);
    if (!clientId)
        return Failure{ContractMessages::clientGone(draft.client)};
    const std::optional<int> templateId = lookUpId(
        m_connection, QStringLiteral("SELECT ID FROM Шаблоны WHERE Шаблон=:Name ORDER BY ID"), draft.templateTitle);
    if (!templateId)
        return Failure{ContractMessages::templateGone(draft.templateTitle)};

    // The lines' sums as the template and the firm make them, worked out
    // here, inside the transaction, as the document will show them.
    QVector<ComputedItem> items;
    ContractDraft written = draft;
    if (draft.items) {
        ItemStore store(m_connection);
        const ItemRules rules =
            ItemRules::of(store.priceMode(*templateId), store.firmTaxRegime(*firmId), draft.date.date());
        if (Outcome lines = ItemCalculation::check(*draft.items, rules); !lines)
            return Failure{lines.error()};
        items = ItemCalculation::compute(*draft.items, rules);
        if (draft.amountFollowsItems && !items.isEmpty()) {
            written.amount = ItemCalculation::totals(items).total.toDouble();
            written.keepAmount = false;
        }
    }
    return saveWith(written, authorId, *firmId, *clientId, *templateId, items, *transaction);
}

Expected<SavedContract> ContractWriter::saveWith(const ContractDraft &draft, int authorId, int firmIdValue,
                                                 int clientIdValue, int templateIdValue,
                                                 const QVector<ComputedItem> &items, TransactionGuard &transaction)
{
    const std::optional<int> firmId = firmIdValue;
    const std::optional<int> clientId = clientIdValue;
    const std::optional<int> templateId = templateIdValue;
    SavedContract saved;
    const bool keepNumber = draft.id != 0 && draft.keepNumber;
    if (!keepNumber) {
        // The template's numbers are read and written under one lock: two
        // saves at the same moment never take the same next number.
        lockRowForWrite(m_connection, QStringLiteral("Шаблоны"), *templateId);
        const ContractBook book(m_connection);
        saved.number = draft.number ? *draft.number : book.proposedNumber(*templateId);
        // A number the wizard proposed is the program's choice: another
        // user may have taken it since, and then the next one is given.
        if (draft.id == 0 && draft.number && draft.numberProposed && book.numberTaken(*templateId, saved.number)) {
            const int next = book.proposedNumber(*templateId);
            if (next != saved.number) {
                saved.proposedNumberTaken = saved.number;
                saved.number = next;
            }
        }
        if (saved.number < MinNumber || saved.number > MaxNumber)
            return Failure{ContractMessages::numberOutOfRange(saved.number)};
    }

    AdoQuery write(m_connection);
    if (draft.id == 0) {
        write.add(QStringLiteral("INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID)"));
        write.add(QStringLiteral("VALUES (:Фирма_ID, :Клиент_ID, :Шаблон_ID, :НомерДок, :ДатаДок, :СуммаДок, :Автор_ID)"));
        bindParties(write, *firmId, *clientId, *templateId);
        write.paramByName(QStringLiteral("НомерДок")).setValue(saved.number);
        write.paramByName(QStringLiteral("ДатаДок")).setValue(draft.date);
        write.paramByName(QStringLiteral("СуммаДок")).setValue(draft.amount);
        write.paramByName(QStringLiteral("Автор_ID")).setValue(authorId);
        write.execSql();
        // The inserted row's own ID: another copy of the program saving as
        // the same user at the same moment cannot hand us its contract.
        saved.id = int(write.lastInsertId());
    } else {
        // What the user left alone stays as it is stored: a control may
        // have shown it otherwise (a number or amount out of its range, a
        // date no one can read), and writing that back would change it.
        QStringList set{QStringLiteral("Фирма_ID=:Фирма_ID"), QStringLiteral("Клиент_ID=:Клиент_ID"),
                        QStringLiteral("Шаблон_ID=:Шаблон_ID")};
        if (!keepNumber)
            set.append(QStringLiteral("НомерДок=:НомерДок"));
        if (!draft.keepDate)
            set.append(QStringLiteral("ДатаДок=:ДатаДок"));
        if (!draft.keepAmount)
            set.append(QStringLiteral("СуммаДок=:СуммаДок"));
        write.add(QStringLiteral("UPDATE Контракты SET ") + set.join(QStringLiteral(", ")));
        write.add(QStringLiteral("WHERE ID=:ID"));
        bindParties(write, *firmId, *clientId, *templateId);
        if (!keepNumber)
            write.paramByName(QStringLiteral("НомерДок")).setValue(saved.number);
        if (!draft.keepDate)
            write.paramByName(QStringLiteral("ДатаДок")).setValue(draft.date);
        if (!draft.keepAmount)
            write.paramByName(QStringLiteral("СуммаДок")).setValue(draft.amount);
        write.paramByName(QStringLiteral("ID")).setValue(draft.id);
        if (write.execSql() == 0)
            return Failure{ContractMessages::contractGone(draft.id)};
        saved.id = draft.id;
    }
    // Numbers are the user's to give: one already used with the template is
    // said, not refused.
    saved.numberTaken = numberTaken(m_connection, saved.id);

    if (draft.saveValues) {
        for (const VariableValue &value : draft.values)
            saveValue(m_connection, saved.id, value);
    }
    if (draft.items) {
        ItemStore(m_connection).replace(saved.id, items);
        saved.totals = ItemCalculation::totals(items);
    }
    transaction.commit();
    return saved;
}
