// orbeno-host's own words about its command line: a version, the whole usage on --help, and a usage error
// that says in one line what is wrong and where the usage is.
#include "OrbenoHostFixture.h"

namespace {

using e2e::HostRun;
using e2e::OrbenoHost;

TEST_F(OrbenoHost, VersionHelpAndAUsageErrorEachSayWhatTheyShould) {
  HostRun v = host("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("orbeno-host 2.0.2017.0914 (host substitute; Qt ", 0), 0u) << v.out;
  EXPECT_EQ(v.err, "");

  HostRun h = host("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.rfind("usage: orbeno-host [options] COMMAND\n", 0), 0u) << h.out;

  for (const std::string& args :
       {std::string("--bogus info"), std::string("--browse x run --command 1"), std::string("")}) {
    SCOPED_TRACE(args);
    HostRun u = host(args);
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.out, "");
    ASSERT_EQ(u.err.rfind("orbeno-host: ", 0), 0u) << u.err;
    EXPECT_EQ(u.err.substr(u.err.find('\n') + 1), "see orbeno-host --help\n") << "one line, then the hint";
  }
}

}  // namespace
