#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sample template the supplied database carries: a contract for
// services using every fixed placeholder and one variable with allowed
// values. The document is built into the program.
namespace SampleTemplate {

QString name();          // "Образец договора"
QString fileName();      // the name it is registered under
QString variableName();
QString variableCode();
QStringList variableValues();
// The .doc itself; throws DatabaseError when the resource is missing.
QByteArray document();

} // namespace SampleTemplate
