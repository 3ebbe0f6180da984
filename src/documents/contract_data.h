#pragma once

#include "items/item_line.h"
#include "requisites/party_requisites.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// The contract row joined with its template: what a document is made of.
struct ContractHeader
{
    int id = 0;
    int firmId = 0;
    int clientId = 0;
    int templateId = 0;
    QString templateName;
    QByteArray blank;      // the template document, byte for byte
    QString fileName;      // the name it was registered under (Описание)
    QString number;        // НомерДок as decimal digits, empty for NULL
    QDateTime date;        // invalid for NULL
    double amount = 0.0;   // СуммаДок as stored

    // The amount exactly, rounded to kopecks.
    Money money() const { return Money::fromDouble(amount); }
};

// A template's own variable with this contract's saved value (empty when
// none was saved).
struct TemplateVariable
{
    int id = 0;
    QString name;
    QString code;
    QString valuesList;
    QString value;
};

// Everything one generation fills in.
struct ContractData
{
    ContractHeader header;
    QString city;          // the firm's City
    PartyRequisites firm;
    PartyRequisites client;
    QVector<TemplateVariable> variables;
    // How the issuing firm pays VAT.
    TaxRegime firmTax;
    // The item list's lines as they were saved, and their totals.
    QVector<ComputedItem> items;
    ItemTotals totals;
};
