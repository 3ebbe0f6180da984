#pragma once

#include <QString>
#include <QStringList>

class AdoConnection;

// What a demonstration database carries beyond the supplied one: a firm (the
// default one), a client category, three clients with requisites that pass
// their checks, and a few contracts of the sample template made by the first
// administrator, each with a value for the template's variable. Everything
// goes in through the registers' own stores and the contract writer, as the
// windows would put it; last, the table that marks the file as a
// demonstration one (common/demo_marker.h). Throws SepranaError when any of it is refused.
namespace DemoContent {

void install(AdoConnection &connection);

// The names it stores, for whoever wants to point at them.
QString firmName();
QString categoryName();
QStringList clientNames();

} // namespace DemoContent
