// orbeno-host and the display: a DISPLAY with no server behind it runs the dialogs off screen with a notice
// instead of ending the run, and the platform's notes to developers never reach the user's terminal.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "OrbenoHostFixture.h"

namespace {

using e2e::OrbenoHost;

// An X display number on 127.0.0.1 that nothing listens on: its port was free a moment ago.
std::string DeadDisplay() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int number = 0;
  for (int n = 150; n < 400 && !number; ++n) {
    a.sin_port = htons(static_cast<uint16_t>(6000 + n));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) number = n;
  }
  ::close(fd);
  return "127.0.0.1:" + std::to_string(number);
}

TEST_F(OrbenoHost, ADisplayThatDoesNotAnswerRunsTheDialogsOffScreenWithANotice) {
  const std::string display = DeadDisplay();
  const auto r =
      host("--database sim about", "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=" + display + " ");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("orbeno-host: the display " + display +
                       " does not answer; the dialogs run off screen, as without a display"),
            std::string::npos)
      << r.err;
  EXPECT_NE((r.out + r.err).find("dialog TfrmAbout"), std::string::npos) << "the about box still shows";
}

TEST_F(OrbenoHost, ThePlatformsNotesToDevelopersStayOffTheTerminal) {
  const auto r = host("--database sim install --silent", "env -u XDG_RUNTIME_DIR ");
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string& text : {r.out, r.err}) {
    EXPECT_EQ(text.find("propagateSizeHints"), std::string::npos);
    EXPECT_EQ(text.find("QStandardPaths"), std::string::npos);
  }
}

}  // namespace
