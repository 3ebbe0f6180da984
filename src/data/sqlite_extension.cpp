// Entry of the loadable module seprana_sqlite: ".load seprana_sqlite" in the
// sqlite3 shell, or sqlite3_load_extension(), installs the program's text
// rules on that connection. It needs no Qt application object or event loop.
#include "data/jet_compat.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#define SEPRANA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int install(sqlite3 *db, char **errorMessage, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = JetCompat::installOn(db);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("seprana_sqlite: %s", sqlite3_errmsg(db));
    return rc;
}

} // namespace

// The name the engine derives from the file name "seprana_sqlite".
SEPRANA_EXPORT int sqlite3_sepranasqlite_init(sqlite3 *db, char **errorMessage, const sqlite3_api_routines *api)
{
    return install(db, errorMessage, api);
}

// The name the engine tries first, whatever the file is called.
SEPRANA_EXPORT int sqlite3_extension_init(sqlite3 *db, char **errorMessage, const sqlite3_api_routines *api)
{
    return install(db, errorMessage, api);
}
