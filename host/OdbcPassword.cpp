#include "OdbcPassword.h"

#include <fcntl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace host {

std::optional<Secret> askPassword(int fd, const std::string& prompt) {
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return std::nullopt;
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
  quiet.c_lflag |= ICANON;
  if (tcsetattr(fd, TCSAFLUSH, &quiet) != 0) return std::nullopt;
  if (write(fd, prompt.data(), prompt.size()) < 0) {
    tcsetattr(fd, TCSAFLUSH, &saved);
    return std::nullopt;
  }
  Secret line;
  bool ended = false, fits = true;
  char c = 0;
  while (!ended) {
    ssize_t n = read(fd, &c, 1);
    if (n <= 0) break;
    if (c == '\n' || c == '\r')
      ended = true;
    else
      fits = line.append(c) && fits;
  }
  explicit_bzero(&c, sizeof c);
  tcsetattr(fd, TCSAFLUSH, &saved);
  // The line the user ended stays unechoed; the next output begins on a line of its own.
  if (write(fd, "\n", 1) < 0) {
  }
  if (!ended || !fits) return std::nullopt;
  return line;
}

std::optional<Secret> askConnectionPassword(const OdbcConnectionString& connection,
                                            const std::optional<std::string>& login) {
  std::optional<std::string> user = login ? login : connection.find({"UID", "User ID", "User"});
  if (!user || user->empty()) return std::nullopt;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  keepSecretsFromDumps();
  std::string where = connection.find({"Server", "Servername", "DSN"}).value_or("the database server");
  auto answer = askPassword(fd, "Password of " + *user + " on " + where + ": ");
  close(fd);
  return answer;
}

}  // namespace host
