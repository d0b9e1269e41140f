// The grammar check server of a test run and the route of the checks to it: the server answers as the
// checker's own node does, a server that does not answer in full is never believed, and no server outlives
// its run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "TsqlGrammar.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A short folder of its own for a test's sockets (a socket's path holds at most 107 bytes).
struct TSlozka {
  fs::path cesta;
  TSlozka() {
    char d[] = "/tmp/tsql-server-XXXXXX";
    if (::mkdtemp(d)) cesta = d;
  }
  ~TSlozka() {
    std::error_code ec;
    fs::remove_all(cesta, ec);
  }
  std::string operator/(const char* jmeno) const { return (cesta / jmeno).string(); }
};

// Runs check.js with `args`; its exit status. "exec" makes node the child of this process, so that a server
// it starts ends with the test program.
int Check(const std::string& args) {
  const int raw = std::system(
      ("exec " + Quoted(TSQL_NODE) + " " + Quoted(TSQL_CHECK_JS) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// One request line to the socket; the answer it got, null when none.
json Ask(const std::string& socket, const std::string& request) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, socket.data(), std::min(socket.size(), sizeof a.sun_path - 1));
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  std::string reply;
  if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
      ::send(s, (request + "\n").data(), request.size() + 1, MSG_NOSIGNAL) == ssize_t(request.size() + 1)) {
    char b[4096];
    for (ssize_t n; (n = ::recv(s, b, sizeof b, 0)) > 0;) reply.append(b, std::size_t(n));
  }
  ::close(s);
  return json::parse(reply, nullptr, false, true).is_object() ? json::parse(reply) : json();
}

// The process of the server that answers at `socket`, 0 when none answers.
int ServerPid(const std::string& socket) {
  const json a = Ask(socket, R"({"mode":"ping"})");
  return a.is_object() && a.contains("pid") ? a["pid"].get<int>() : 0;
}

// Whether the process runs (one that ended and waits to be reaped does not).
bool Bezi(int pid) {
  if (pid <= 0 || ::kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto z = line.rfind(')');
  return z != std::string::npos && line.compare(z, 3, ") Z") != 0;
}

bool Dockej(const std::function<bool()>& splneno, std::chrono::milliseconds nejvic) {
  for (auto konec = std::chrono::steady_clock::now() + nejvic; std::chrono::steady_clock::now() < konec;) {
    if (splneno()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return splneno();
}

// A batch text no earlier run has checked, so that the checks of passing batches are not answered from the
// build's memory of passes (and a test that lets a check believe a lie spoils no other test's batch).
std::string Nova(const std::string& sql) {
  static std::atomic<int> n{0};
  return sql + "\r-- " + std::to_string(::getpid()) + " " +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + " " +
         std::to_string(++n);
}

// The route of the checks, for one test; the build's own afterwards.
class CheckServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(TSQL_NODE)) << "node is not installed; run bash scripts/setup.sh";
    ASSERT_FALSE(slozka.cesta.empty());
    puvodni = tsql::Route();
  }
  void TearDown() override {
    tsql::Route() = puvodni;
    Check("--stop " + Quoted(sock));
  }
  void PresServer() { tsql::Route() = {sock, 120000}; }
  void BezServeru() { tsql::Route() = {"", 0}; }

  tsql::CheckRoute puvodni;
  TSlozka slozka;
  const std::string sock = slozka / "s.sock";
};

std::string Popis(const std::vector<tsql::Stmt>& l) {
  std::string out;
  for (const auto& s : l)
    out += s.kind + "(" + s.cond + "|" + s.name + "){" + Popis(s.body) + "}{" + Popis(s.other) + "}";
  return out;
}

std::string Popis(const tsql::Structure& s) {
  std::string out = s.error + "|" + Popis(s.statements);
  for (const auto& v : s.declared)
    out += "|" + v.name + "@" + std::to_string(v.at) + (v.parameter ? "p" : "");
  return out;
}

TEST_F(CheckServer, AnswersAsTheCheckersOwnNodeDoes) {
  ASSERT_EQ(Check("--start " + Quoted(sock)), 0);
  // The batches that pass are new to each check, so that neither answers them from the memory of passes.
  const auto davky = [] {
    return std::vector<std::string>{
        Nova("SELECT ID FROM TabUmisteni"),
        "SELECT ID\rFROM\rWHERE ID = 1",
        Nova("ALTER TABLE dbo.GTabX WITH CHECK CHECK CONSTRAINT FK__GTabX__A"),
        "EXEC (N'SELECT N''x'' FROM WHERE')",
        "IF 1 = 1",
    };
  };
  BezServeru();
  const auto vlastni = tsql::GrammarFailures(davky());
  PresServer();
  const std::size_t pred = tsql::ServerAnswers();
  const auto zeServeru = tsql::GrammarFailures(davky());
  EXPECT_EQ(tsql::ServerAnswers(), pred + 1);
  EXPECT_EQ(zeServeru, vlastni);
  ASSERT_EQ(zeServeru.size(), 3u);
  EXPECT_EQ(zeServeru[0].rfind("batch 2 at 3:1 near 'WHERE'", 0), 0u) << zeServeru[0];
  EXPECT_EQ(zeServeru[1].rfind("batch 4 at 1:28 near 'WHERE': in the EXEC string", 0), 0u) << zeServeru[1];
  EXPECT_EQ(zeServeru[2].rfind("batch 5 at 1:9 near '<end of batch>'", 0), 0u) << zeServeru[2];

  // The control flow, which no memory of passes shortens.
  const std::vector<std::string> texty = {
      "CREATE PROCEDURE dbo.P @a int AS\rBEGIN TRY\r  BEGIN TRAN\r  IF @@TRANCOUNT > 0 COMMIT\rEND TRY\r"
      "BEGIN CATCH\r  ROLLBACK TRAN\r  RETURN\rEND CATCH",
      "DECLARE @i int = 0\rWHILE @i < 3 BEGIN SET @i = @i + 1 IF @i = 2 BREAK END\rGOTO konec\rkonec:",
      "SELECT FROM",
  };
  const auto toky = tsql::ControlFlow(texty);
  BezServeru();
  const auto vlastniToky = tsql::ControlFlow(texty);
  EXPECT_EQ(tsql::ServerAnswers(), pred + 2);
  ASSERT_EQ(toky.size(), 3u);
  ASSERT_EQ(vlastniToky.size(), 3u);
  for (std::size_t i = 0; i < texty.size(); ++i) EXPECT_EQ(Popis(toky[i]), Popis(vlastniToky[i])) << texty[i];
  EXPECT_EQ(toky[0].error, "");
  ASSERT_EQ(toky[0].statements.size(), 1u);
  EXPECT_EQ(toky[0].statements[0].kind, "try");
  EXPECT_NE(toky[2].error, "");
}

TEST_F(CheckServer, ChecksOfManyProcessesAtOnceEachGetTheirOwnAnswer) {
  ASSERT_EQ(Check("--start " + Quoted(sock)), 0);
  PresServer();
  const std::size_t pred = tsql::ServerAnswers();
  // Each check has its error at a column of its own.
  constexpr int kKontrol = 8;
  std::vector<std::vector<std::string>> odpovedi(kKontrol);
  std::vector<std::thread> vlakna;
  for (int i = 0; i < kKontrol; ++i)
    vlakna.emplace_back([i, &odpovedi] {
      odpovedi[std::size_t(i)] = tsql::GrammarFailures(
          {Nova("SELECT 1"), Nova("SELECT a" + std::string(std::size_t(i), ' ') + " FROM WHERE"),
           Nova("SELECT 2")});
    });
  for (auto& v : vlakna) v.join();
  EXPECT_EQ(tsql::ServerAnswers(), pred + kKontrol);
  for (int i = 0; i < kKontrol; ++i) {
    ASSERT_EQ(odpovedi[std::size_t(i)].size(), 1u) << i;
    EXPECT_EQ(
        odpovedi[std::size_t(i)][0].rfind("batch 2 at 1:" + std::to_string(15 + i) + " near 'WHERE'", 0), 0u)
        << odpovedi[std::size_t(i)][0];
  }
}

// A stand-in for a server at the socket that answers one connection as the case says.
struct TFalesnyServer {
  int s = -1;
  std::thread vlakno;
  TFalesnyServer(const std::string& socket, std::function<void(int, const std::string&)> odpovez) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, socket.data(), socket.size());
    s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0) return;
    vlakno = std::thread([this, odpovez] {
      const int c = ::accept(s, nullptr, nullptr);
      if (c < 0) return;
      std::string pozadavek;
      char b[4096];
      for (ssize_t n; pozadavek.find('\n') == std::string::npos && (n = ::recv(c, b, sizeof b, 0)) > 0;)
        pozadavek.append(b, std::size_t(n));
      odpovez(c, pozadavek);
      ::close(c);
    });
  }
  ~TFalesnyServer() {
    ::shutdown(s, SHUT_RDWR);
    if (vlakno.joinable()) vlakno.join();
    ::close(s);
  }
};

void Posli(int c, const std::string& text) {
  ::send(c, text.data(), text.size(), MSG_NOSIGNAL);
}

// Each case lies that the batches pass, in a way the client must not believe; with no node of its own to turn
// to, the check then fails and says so. A lie with a node of its own: the batch with the error is reported by
// that node. An answer in full for this checker is believed, which shows that the client does ask the
// stand-in.
TEST_F(CheckServer, AnAnswerNotInFullIsNeverBelieved) {
  const std::string id = tsql::CheckerId();
  const auto vse = [id](int n) {
    return json{{"checker", id}, {"pid", 1}, {"count", n}, {"result", json::array()}}.dump() + "\n";
  };
  struct Pripad {
    const char* jmeno;
    std::function<void(int, const std::string&)> odpovez;
  };
  const std::vector<Pripad> pripady = {
      {"ends_before_answering", [](int, const std::string&) {}},
      {"ends_mid_answer", [&](int c, const std::string&) { Posli(c, vse(2).substr(0, 30)); }},
      {"answer_of_another_checker",
       [](int c, const std::string&) {
         Posli(c, json{{"checker", "0123456789abcdef"}, {"pid", 1}, {"count", 2}, {"result", json::array()}}
                          .dump() +
                      "\n");
       }},
      {"answer_for_fewer_batches", [&](int c, const std::string&) { Posli(c, vse(1)); }},
      {"answer_naming_a_batch_it_was_not_sent",
       [&](int c, const std::string&) {
         Posli(c,
               json{{"checker", id},
                    {"count", 2},
                    {"result", {{{"batch", 3}, {"line", 1}, {"column", 1}, {"near", "x"}, {"message", "m"}}}}}
                       .dump() +
                   "\n");
       }},
      {"no_answer_in_time",
       [](int c, const std::string&) {
         char b[16];
         while (::recv(c, b, sizeof b, 0) > 0) {
         }
       }},
  };
  // The batch that passes is new to each case, so that two batches go to the server each time.
  std::vector<std::string> davky;
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.jmeno);
    davky = {Nova("SELECT 1"), Nova("SELECT a FROM WHERE")};
    fs::remove(sock);
    TFalesnyServer falesny(sock, p.odpovez);
    tsql::Route() = {sock, 300, false};
    const std::size_t pred = tsql::ServerAnswers();
    EXPECT_EQ(tsql::GrammarFailures(davky),
              std::vector<std::string>{"no grammar check server answered in full at " + sock});
    EXPECT_EQ(tsql::ServerAnswers(), pred);
  }
  {
    SCOPED_TRACE("stale_socket_file");
    davky = {Nova("SELECT 1"), Nova("SELECT a FROM WHERE")};
    fs::remove(sock);
    {
      TFalesnyServer byl(sock, [](int, const std::string&) {});
    }
    ASSERT_TRUE(fs::is_socket(sock));
    const std::size_t pred = tsql::ServerAnswers();
    EXPECT_EQ(tsql::GrammarFailures(davky),
              std::vector<std::string>{"no grammar check server answered in full at " + sock});
    EXPECT_EQ(tsql::ServerAnswers(), pred);
  }
  {
    SCOPED_TRACE("a_node_of_its_own_after_a_lie");
    davky = {Nova("SELECT 1"), Nova("SELECT a FROM WHERE")};
    fs::remove(sock);
    TFalesnyServer falesny(sock, [&](int c, const std::string&) { Posli(c, vse(2).substr(0, 30)); });
    tsql::Route() = {sock, 300, true};
    const std::size_t pred = tsql::ServerAnswers();
    const auto f = tsql::GrammarFailures(davky);
    EXPECT_EQ(tsql::ServerAnswers(), pred);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].rfind("batch 2 at 1:15 near 'WHERE'", 0), 0u) << f[0];
  }
  {
    // The build remembers the batches such an answer passes, so they are batches that do pass.
    SCOPED_TRACE("a_full_answer_of_this_checker_is_believed");
    davky = {Nova("SELECT 1"), Nova("SELECT 2")};
    fs::remove(sock);
    std::string dostal;
    TFalesnyServer falesny(sock, [&](int c, const std::string& pozadavek) {
      dostal = pozadavek;
      Posli(c, json{{"checker", id},
                    {"count", 2},
                    {"result",
                     {{{"batch", 1}, {"line", 9}, {"column", 8}, {"near", "X"}, {"message", "made up"}}}}}
                       .dump() +
                   "\n");
    });
    const std::size_t pred = tsql::ServerAnswers();
    const auto f = tsql::GrammarFailures(davky);
    EXPECT_EQ(tsql::ServerAnswers(), pred + 1);
    EXPECT_EQ(f, std::vector<std::string>{"batch 1 at 9:8 near 'X': made up\n" + davky[0]});
    EXPECT_EQ(json::parse(dostal.substr(0, dostal.find('\n'))), (json{{"mode", "json"}, {"batches", davky}}));
  }
}

TEST_F(CheckServer, KilledMidRunTheChecksGoOnAndTheNextStartTakesItsSocket) {
  ASSERT_EQ(Check("--start " + Quoted(sock)), 0);
  PresServer();
  const int pid = ServerPid(sock);
  ASSERT_GT(pid, 0);
  const std::size_t pred = tsql::ServerAnswers();
  EXPECT_EQ(tsql::GrammarFailures({Nova("SELECT 1")}), std::vector<std::string>{});
  EXPECT_EQ(tsql::ServerAnswers(), pred + 1);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(Dockej([pid] { return !Bezi(pid); }, 5s));
  EXPECT_TRUE(fs::is_socket(sock));
  const std::string chybna = Nova("SELECT a FROM WHERE");
  const auto f = tsql::GrammarFailures({chybna});
  EXPECT_EQ(tsql::ServerAnswers(), pred + 1);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].rfind("batch 1 at 1:15 near 'WHERE'", 0), 0u) << f[0];

  ASSERT_EQ(Check("--start " + Quoted(sock)), 0);
  const int novy = ServerPid(sock);
  EXPECT_GT(novy, 0);
  EXPECT_NE(novy, pid);
  EXPECT_EQ(tsql::GrammarFailures({chybna}), f);
  EXPECT_EQ(tsql::ServerAnswers(), pred + 2);
}

// Each way a server ends: it must leave no process, and no socket file when the socket was its own. The
// cases run side by side, each with a socket and a run of its own.
TEST_F(CheckServer, EndsWithItsRunAndLeavesNothingBehind) {
  struct Pripad {
    const char* jmeno;
    const char* volby;  // of --serve besides the socket and its run
    std::function<void(const std::string& socket, pid_t beh)> ukonci;
    bool socketZustane;
    std::string socket = {};
    pid_t beh = 0;
    int pid = 0;
  };
  std::vector<Pripad> pripady = {
      {"stopped", "--idle 300",
       [](const std::string& s, pid_t) { EXPECT_EQ(Check("--stop " + Quoted(s)), 0); }, false},
      {"idle", "--idle 1", [](const std::string&, pid_t) {}, false},
      {"its_run_ended", "--idle 300", [](const std::string&, pid_t beh) { ::kill(beh, SIGKILL); }, false},
      {"socket_removed", "--idle 300", [](const std::string& s, pid_t) { fs::remove(s); }, false},
      {"socket_taken_over", "--idle 300",
       [](const std::string& s, pid_t) {
         fs::remove(s);
         EXPECT_EQ(Check("--start " + Quoted(s)), 0);
       },
       true},
  };
  for (std::size_t i = 0; i < pripady.size(); ++i) {
    auto& p = pripady[i];
    p.socket = (slozka.cesta / ("s" + std::to_string(i) + ".sock")).string();
    p.beh = ::fork();
    if (p.beh == 0) {
      ::pause();
      ::_exit(0);
    }
    ASSERT_EQ(std::system(("exec " + Quoted(TSQL_NODE) + " " + Quoted(TSQL_CHECK_JS) + " --serve " +
                           Quoted(p.socket) + " --owner " + std::to_string(p.beh) + " " + p.volby +
                           " >/dev/null 2>&1 &")
                              .c_str()),
              0);
  }
  for (auto& p : pripady) {
    SCOPED_TRACE(p.jmeno);
    EXPECT_TRUE(Dockej([&] { return (p.pid = ServerPid(p.socket)) > 0; }, 30s));
  }
  for (auto& p : pripady)
    if (p.pid > 0) p.ukonci(p.socket, p.beh);
  for (auto& p : pripady) {
    SCOPED_TRACE(p.jmeno);
    EXPECT_TRUE(Dockej([&] { return !Bezi(p.pid); }, 10s));
    EXPECT_EQ(fs::exists(p.socket), p.socketZustane);
    ::kill(p.beh, SIGKILL);
    ::waitpid(p.beh, nullptr, 0);
    Check("--stop " + Quoted(p.socket));
  }
}

}  // namespace
