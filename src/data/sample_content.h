#pragma once

class AdoConnection;

// Rows the supplied database carries beyond statuses and the first user:
// the sample template with its variable. Runs inside the builder's
// transaction.
namespace SampleContent {

void install(AdoConnection &connection);

} // namespace SampleContent
