# An SQLite extension that the ODBC end-to-end tests load into the SQLite ODBC driver (LoadExt=), so that
# the plug-in's start-up queries find the server function they call. Needs sqlite3ext.h (libsqlite3-dev);
# without it the tests that use it skip and say so.
find_path(ORBENO_SQLITE3EXT_INCLUDE sqlite3ext.h)
if(ORBENO_SQLITE3EXT_INCLUDE AND TARGET test_e2e)
  add_library(orbeno_sqlite_host MODULE ${CMAKE_CURRENT_LIST_DIR}/SqliteHostFunctions.cpp)
  target_include_directories(orbeno_sqlite_host PRIVATE ${ORBENO_SQLITE3EXT_INCLUDE})
  set_target_properties(orbeno_sqlite_host PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/odbc)
  add_dependencies(test_e2e orbeno_sqlite_host)
  target_compile_definitions(test_e2e PRIVATE ORBENO_SQLITE_HOST_EXTENSION="$<TARGET_FILE:orbeno_sqlite_host>")
endif()
