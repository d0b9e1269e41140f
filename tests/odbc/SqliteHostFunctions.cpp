// An SQLite extension for the tests that run orbeno-host against SQLite through ODBC: the one server
// function the plug-in's start-up queries call, answered as a server logged in as "kopie" would.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {
void suserSname(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_text(context, "kopie", -1, SQLITE_STATIC);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(
    sqlite3* db, char**, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  return sqlite3_create_function(db, "SUSER_SNAME", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 suserSname, nullptr, nullptr);
}
