// Qt's platform, messages and translations as orbeno-host sets them up.
#include "QtPlatform.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

// Connects `fd` to `addr`, waiting at most `ms` milliseconds.
bool connectWithin(int fd, const sockaddr* addr, socklen_t len, int ms) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  if (::connect(fd, addr, len) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, ms) != 1) return false;
  int err = 0;
  socklen_t n = sizeof err;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &n) == 0 && err == 0;
}

QtMessageHandler previousHandler = nullptr;

void filteringHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && isQtPlatformChatter(message.toStdString())) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

bool xDisplayAnswers(const std::string& display) {
  // [host]:number[.screen]; no host or "unix" is the local socket of that number.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string hostName = display.substr(0, colon);
  const std::string rest = display.substr(colon + 1);
  char* end = nullptr;
  const long number = std::strtol(rest.c_str(), &end, 10);
  if (end == rest.c_str() || number < 0 || number > 65535 - 6000) return false;
  if (hostName.empty() || hostName == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    const bool ok = connectWithin(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a, 2000);
    ::close(fd);
    if (ok || !hostName.empty()) return ok;
    // A local display without its socket folder may still listen on TCP.
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + number);
  if (::getaddrinfo(hostName.empty() || hostName == "unix" ? "localhost" : hostName.c_str(), port.c_str(),
                    &hints, &found) != 0)
    return false;
  bool ok = false;
  for (addrinfo* i = found; i && !ok; i = i->ai_next) {
    const int fd = ::socket(i->ai_family, i->ai_socktype, i->ai_protocol);
    if (fd < 0) continue;
    ok = connectWithin(fd, i->ai_addr, i->ai_addrlen, 2000);
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return ok;
}

void prepareQtPlatform(std::ostream& notices) {
  if (std::getenv("QT_QPA_PLATFORM")) return;
  const char* display = std::getenv("DISPLAY");
  const bool hasDisplay = display && *display;
  if (!hasDisplay && std::getenv("WAYLAND_DISPLAY")) return;
  if (hasDisplay && xDisplayAnswers(display)) return;
  if (hasDisplay)
    notices << "orbeno-host: the display " << display
            << " does not answer; the dialogs run off screen, as without a display\n";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

bool isQtPlatformChatter(const std::string& message) {
  static const char* const kChatter[] = {
      "This plugin does not support propagateSizeHints()",      "This plugin does not support raise()",
      "This plugin does not support grabbing the keyboard",     "QStandardPaths: XDG_RUNTIME_DIR not set",
      "QStandardPaths: wrong permissions on runtime directory",
  };
  for (const char* c : kChatter)
    if (message.rfind(c, 0) == 0) return true;
  return false;
}

void quietQtPlatformChatter() {
  previousHandler = qInstallMessageHandler(filteringHandler);
}

QTranslator* loadQtTranslations(int language) {
  const char* locale = language == 0 || language == 1 ? "cs_CZ" : language == 4 ? "sk_SK" : nullptr;
  if (!locale || !QCoreApplication::instance()) return nullptr;
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (!qt->load(QLocale(locale), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return nullptr;
  }
  QCoreApplication::installTranslator(qt);
  return qt;
}

}  // namespace host
