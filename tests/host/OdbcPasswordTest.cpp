#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
  std::optional<host::Secret> answer;
  std::thread asker([&] { answer = host::askPassword(pty.slave, "Password of sa on db1: "); });
  // Typed only once the prompt is there, as a person would.
  std::string shown;
  for (int i = 0; i < 50 && shown.find("db1: ") == std::string::npos; ++i) shown += pty.shown();
  ASSERT_EQ(write(pty.master, "Ta;j}né\n", 9), 9);
  asker.join();
  shown += pty.shown();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->view(), "Ta;j}né");
  EXPECT_EQ(shown.find("Ta;j"), std::string::npos) << shown;
  EXPECT_EQ(shown.rfind("Password of sa on db1: ", 0), 0u) << shown;
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(OdbcPassword, NoTerminalNoPrompt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(host::askPassword(fds[0], "Password: ").has_value());
  close(fds[0]);
  close(fds[1]);
}

TEST(OdbcPassword, AConnectionWithoutUserAsksForNone) {
  // Without a user to log in as nothing is asked (a file database, or the system's own login).
  EXPECT_FALSE(host::askConnectionPassword(OdbcConnectionString::parse("Driver=SQLite3;Database=/tmp/x.db"),
                                           std::nullopt)
                   .has_value());
}

TEST(OdbcPassword, TheEnvironmentsPasswordIsTakenOutOfTheEnvironmentAndErasedWhereItLay) {
  // The environment's own text, as the process got it, is this buffer.
  static char entry[] = "ORBENO_DB_PASSWORD=Tajne-heslo-42";
  ASSERT_EQ(putenv(entry), 0);
  const int pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // In a child, so that switching core dumps off stays there.
    std::optional<host::Secret> p = host::takePasswordFromEnvironment();
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    const bool ok =
        p && p->view() == "Tajne-heslo-42" && !std::getenv("ORBENO_DB_PASSWORD") &&
        std::string(entry, sizeof entry - 1) == std::string("ORBENO_DB_PASSWORD=") + std::string(14, '\0') &&
        prctl(PR_GET_DUMPABLE) == 0 && core.rlim_cur == 0 && core.rlim_max == 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  unsetenv("ORBENO_DB_PASSWORD");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the password stayed in the environment, or core dumps stayed on";
  EXPECT_FALSE(host::takePasswordFromEnvironment().has_value());
}
