// The run of a warehouse command through the entry, as the host starts it on a browse: the command's GUID
// read from TabExtKom, the plug-in's dialogs answered as orbeno-host answers them, and what the host saw
// after the GUID was read, one line per operation.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Answers.h"
#include "Database.h"
#include "HostSession.h"
#include "ScriptedDatabase.h"
#include "wms/KrokyPoGuidu.h"

namespace sklad_test {

//! "{...}" of the command's GUID as TabExtKom holds it, answered to the entry's look-up of command 1.
host::ResultSet RadekGuid(const std::string& guid);

host::ResultSet Radek(std::vector<std::string> sloupce, std::vector<com::Variant> hodnoty);
inline com::Variant I(long long v) {
  return com::Variant(static_cast<std::int64_t>(v));
}
inline com::Variant T(const std::string& t) {
  return com::Variant::fromUtf8(t);
}
inline com::Variant N() {
  return com::Variant::null();
}

//! A database that answers the GUID look-up and the installed version (this build's, finished) itself and
//! passes every other batch on; the version gate has its own tests.
class TSGuidem : public host::Database {
 public:
  TSGuidem(host::Database& db, const std::string& guid) : FDb(db), FGuid(guid) {}
  host::BatchResult execute(const std::string& sql) override;
  void setEnvironment(const host::DatabaseEnvironment& env) override { FDb.setEnvironment(env); }

 private:
  host::Database& FDb;
  std::string FGuid;
};

//! What one run left: the failure text (empty on success) and the host's operations after the GUID.
struct TBeh {
  std::string chyba;
  std::vector<std::string> kroky;
};

class SkladTest : public ::testing::Test {
 protected:
  void SetUp() override;

  //! Runs the command of `guid` on browse `prehled` (`view` its system name) over `db`.
  TBeh spust(host::Database& db, int prehled, const std::string& view, const std::string& guid);
  TBeh spust(int prehled, const std::string& view, const std::string& guid) {
    return spust(db, prehled, view, guid);
  }

  host::ScriptedDatabase db;
  //! The current row, the marked rows and the warehouse of the next run.
  com::Variant radek = com::Variant::null();
  std::vector<std::int64_t> oznacene;
  std::string sklad = "001";
  //! The answers of the next run; dialogs by object name ("TfrmNovaManJed", "TfrmDotazCisloForm" ...).
  host::Answers answers;
};

}  // namespace sklad_test
