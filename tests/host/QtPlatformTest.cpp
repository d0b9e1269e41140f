// What orbeno-host settles with Qt: which messages are chatter, whether an X display answers, and Qt's own
// texts in Czech.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "QtApp.h"
#include "QtPlatform.h"

namespace {

TEST(QtChatter, OnlyThePlatformsNotesToDevelopersAreKeptOffTheTerminal) {
  struct Row {
    const char* message;
    bool chatter;
  } rows[] = {
      {"This plugin does not support propagateSizeHints()", true},
      {"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", true},
      {"QWidget::setLayout: Attempting to set QLayout \"\" on QDialog \"\", which already has a layout",
       false},
      {"qt.qpa.xcb: could not connect to display :5", false},
      {"", false},
  };
  for (const auto& r : rows) EXPECT_EQ(host::isQtPlatformChatter(r.message), r.chatter) << r.message;
}

TEST(XDisplay, ADisplayAnswersWhileSomethingListensOnItsPortAndNotAfter) {
  // An X display N on a host listens on TCP port 6000 + N; a port of our own above 6000 stands in for one.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int port = 0;
  for (int p = 6100; p < 6400 && !port; ++p) {
    a.sin_port = htons(static_cast<uint16_t>(p));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) port = p;
  }
  ASSERT_NE(port, 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  const std::string display = "127.0.0.1:" + std::to_string(port - 6000) + ".0";
  EXPECT_TRUE(host::xDisplayAnswers(display));
  ::close(fd);
  EXPECT_FALSE(host::xDisplayAnswers(display));
  EXPECT_FALSE(host::xDisplayAnswers("no display"));
  EXPECT_FALSE(host::xDisplayAnswers(":x"));
}

TEST(QtTranslations, CzechTurnsQtsOwnButtonsCzechAndAnUnknownLanguageKeepsThemEnglish) {
  TestApp();
  EXPECT_EQ(host::loadQtTranslations(2), nullptr);
  QTranslator* cs = host::loadQtTranslations(1);
  ASSERT_NE(cs, nullptr) << "Qt's translations (Debian qt6-translations-l10n) are not installed";
  QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Zrušit");
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), "Uložit");
  QCoreApplication::removeTranslator(cs);
  delete cs;
}

}  // namespace
