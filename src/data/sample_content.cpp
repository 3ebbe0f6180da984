#include "data/sample_content.h"

namespace SampleContent {

void install(AdoConnection &)
{
    // The sample template arrives with document generation.
}

} // namespace SampleContent
