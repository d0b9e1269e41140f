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

# A scripted stand-in for a SQL Server driver, for the backend's SQL Server paths through the driver manager.
if(TARGET test_host)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ODBC_FOR_FAKE REQUIRED odbc)
  add_library(orbeno_fake_sqlserver_odbc MODULE ${CMAKE_CURRENT_LIST_DIR}/FakeSqlServerDriver.cpp)
  target_include_directories(orbeno_fake_sqlserver_odbc PRIVATE ${ODBC_FOR_FAKE_INCLUDE_DIRS})
  set_target_properties(orbeno_fake_sqlserver_odbc PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/odbc)
  add_dependencies(test_host orbeno_fake_sqlserver_odbc)
  target_compile_definitions(test_host PRIVATE ORBENO_FAKE_SQLSERVER_DRIVER="$<TARGET_FILE:orbeno_fake_sqlserver_odbc>")
  if(TARGET test_e2e)
    add_dependencies(test_e2e orbeno_fake_sqlserver_odbc)
    target_compile_definitions(test_e2e PRIVATE ORBENO_FAKE_SQLSERVER_DRIVER="$<TARGET_FILE:orbeno_fake_sqlserver_odbc>")
  endif()
endif()
