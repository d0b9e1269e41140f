// The fixture of tests that run a warehouse command through the entry against the simulated server with the
// installed plug-in: the command's run of SkladTest over the test's fresh copy of the installed database
// (`sim`), the test's own batches on that copy, and every batch the test sent handed to the program's one
// grammar check.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "wms/ServerTestPomocne.h"
#include "wms/SkladTestPomocne.h"

namespace sklad_test {

class SkladServerTest : public SkladTest {
 protected:
  void TearDown() override {
    host_test::KeKontroleGramatiky(sent);
    SkladTest::TearDown();
  }
  //! Runs a batch on the simulated server and answers the rows of its last result set, "a|b" each; a
  //! failure is the test's failure.
  std::vector<std::string> rows(const std::string& sql) {
    return server_test::RadkyPosledni(server_test::Spust(*sim, sql, sent));
  }

  std::unique_ptr<host::SimDatabase> sim = server_test::KopieInstalace();
  std::vector<std::string> sent;
};

}  // namespace sklad_test
