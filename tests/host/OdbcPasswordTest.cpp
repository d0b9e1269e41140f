#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "OdbcPassword.h"

using host::OdbcConnectionString;

namespace {

//! A pseudo-terminal: the test types on the master side, the prompt runs on the other.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  //! Everything the terminal shows within a short while.
  std::string shown() const {
    std::string out;
    char buf[256];
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 200) > 0) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
};

}  // namespace

TEST(OdbcPassword, TheTerminalPromptDoesNotEchoAndRestoresTheTerminal) {
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  ASSERT_NE(before.c_lflag & ECHO, 0u);
  std::optional<std::string> answer;
  std::thread asker([&] { answer = host::askPassword(pty.slave, "Password of sa on db1: "); });
  // Typed only once the prompt is there, as a person would.
  std::string shown;
  for (int i = 0; i < 50 && shown.find("db1: ") == std::string::npos; ++i) shown += pty.shown();
  ASSERT_EQ(write(pty.master, "Ta;j}né\n", 9), 9);
  asker.join();
  shown += pty.shown();
  EXPECT_EQ(answer, "Ta;j}né");
  EXPECT_EQ(shown.find("Ta;j"), std::string::npos) << shown;
  EXPECT_EQ(shown.rfind("Password of sa on db1: ", 0), 0u) << shown;
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(OdbcPassword, NoTerminalNoPrompt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(host::askPassword(fds[0], "Password: "), std::nullopt);
  close(fds[0]);
  close(fds[1]);
}

TEST(OdbcPassword, TheEnvironmentComesFirstAndAConnectionWithoutUserNeedsNone) {
  const char* saved = std::getenv("ORBENO_DB_PASSWORD");
  std::string keep = saved ? saved : "";
  setenv("ORBENO_DB_PASSWORD", "z-prostredi", 1);
  EXPECT_EQ(
      host::connectionPassword(OdbcConnectionString::parse("Driver=FreeTDS;Server=db1;UID=sa"), std::nullopt),
      "z-prostredi");
  unsetenv("ORBENO_DB_PASSWORD");
  // Without a user to log in as nothing is asked (a file database, or the system's own login).
  EXPECT_EQ(host::connectionPassword(OdbcConnectionString::parse("Driver=SQLite3;Database=/tmp/x.db"),
                                     std::nullopt),
            std::nullopt);
  if (saved) setenv("ORBENO_DB_PASSWORD", keep.c_str(), 1);
}
