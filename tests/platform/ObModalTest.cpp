#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "QtApp.h"
#include "ui/ObModal.h"

TEST(ObModal, HeadlessDefaultPrintsTheDialogAndCancelsIt) {
  TestApp();
  ASSERT_FALSE(obui::hasDisplay());
  QMessageBox box(QMessageBox::Question, "Potvrzení", "Uložit změny ?",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setObjectName("otazka");
  testing::internal::CaptureStdout();
  int r = obui::execModal(box);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, QMessageBox::Cancel);
  EXPECT_NE(printed.find("dialog otazka \"Potvrzení\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("text: Uložit změny ?"), std::string::npos) << printed;
}

TEST(ObModal, DriverSeesTheDialogAndDecidesItsResultUntilRemoved) {
  TestApp();
  QDialog d;
  d.setObjectName("frmTest");
  d.setWindowTitle("Instalace");
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel("Tabulky"));
  auto* tree = new QTreeWidget;
  tree->setObjectName("tree");
  auto* item = new QTreeWidgetItem(tree, QStringList{"GTabLogWMS"});
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Checked);
  new QTreeWidgetItem(item, QStringList{"CREATE TABLE"});
  layout->addWidget(tree);
  layout->addWidget(new QPushButton("Provést"));
  std::string seen;
  {
    obui::ScopedModalDriver driver([&](QDialog& dialog) {
      seen = obui::describeDialog(dialog);
      return int(QDialog::Accepted);
    });
    EXPECT_EQ(obui::execModal(d), QDialog::Accepted);
  }
  EXPECT_EQ(seen,
            "dialog frmTest \"Instalace\"\n"
            "  label: Tabulky\n"
            "  tree tree: [x] GTabLogWMS\n"
            "  tree tree:   CREATE TABLE\n"
            "  buttons: Provést\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(obui::execModal(d), QDialog::Rejected);
  testing::internal::GetCapturedStdout();
}

TEST(ObModal, SecretEditsPrintAMaskAndMemosPrintTheirLines) {
  TestApp();
  QDialog d;
  d.setObjectName("frmHeslo");
  auto* layout = new QVBoxLayout(&d);
  auto* heslo = new QLineEdit("tajne1");
  heslo->setObjectName("heslo");
  heslo->setEchoMode(QLineEdit::Password);
  auto* odkryte = new QLineEdit("tajne2");
  odkryte->setObjectName("odkryte");
  // The property marks an edit as secret although its echo mode shows the text, so a revealed
  // password is still masked.
  odkryte->setProperty("secret", true);
  auto* prazdne = new QLineEdit;
  prazdne->setObjectName("prazdne");
  prazdne->setEchoMode(QLineEdit::Password);
  auto* jmeno = new QLineEdit("Novák");
  jmeno->setObjectName("jmeno");
  auto* memo = new QPlainTextEdit("první\n\ndruhý");
  memo->setObjectName("memo");
  for (QWidget* w : std::initializer_list<QWidget*>{heslo, odkryte, prazdne, jmeno, memo})
    layout->addWidget(w);
  // The mask has eight stars for a six-letter text, so it does not give the length away. The empty
  // edit prazdne and the blank line of the memo are left out of the listing.
  EXPECT_EQ(obui::describeDialog(d),
            "dialog frmHeslo \"\"\n"
            "  edit heslo: ********\n"
            "  edit odkryte: ********\n"
            "  edit jmeno: Novák\n"
            "  memo memo: první\n"
            "  memo memo: druhý\n");
  EXPECT_TRUE(obui::isSecretEdit(heslo));
  EXPECT_TRUE(obui::isSecretEdit(odkryte));
  EXPECT_FALSE(obui::isSecretEdit(jmeno));
  EXPECT_FALSE(obui::isSecretEdit(memo));
}

TEST(ObModal, FurtherTreeColumnsFollowTheNodeWhenTheySaySomething) {
  TestApp();
  QDialog d;
  d.setObjectName("frmRevize");
  auto* layout = new QVBoxLayout(&d);
  auto* tree = new QTreeWidget;
  tree->setObjectName("tvZmeny");
  tree->setColumnCount(2);
  auto* tabulka = new QTreeWidgetItem(tree, QStringList{"GTabLogWMS"});
  new QTreeWidgetItem(tabulka, QStringList{"Změna typu sloupce", "12 řádků s hodnotami"});
  // With no text in the second column the line ends after the first, without a separator.
  new QTreeWidgetItem(tabulka, QStringList{"Sloupec v databázi chybí"});
  layout->addWidget(tree);
  EXPECT_EQ(obui::describeDialog(d),
            "dialog frmRevize \"\"\n"
            "  tree tvZmeny: GTabLogWMS\n"
            "  tree tvZmeny:   Změna typu sloupce | 12 řádků s hodnotami\n"
            "  tree tvZmeny:   Sloupec v databázi chybí\n");
}

// The print shows what the window shows: a hidden label, a hidden page of a stack and a hidden button are
// left out, a disabled button is marked; totals a widget draws are printed.
TEST(ObModal, ThePrintLeavesOutWhatTheWindowHidesAndMarksDisabledButtons) {
  TestApp();
  QDialog d;
  d.setObjectName("frmRevize");
  auto* layout = new QVBoxLayout(&d);
  auto* skryty = new QLabel("Hotovo");
  skryty->hide();
  auto* stack = new QStackedWidget;
  auto* zaloha = new QLabel("Před provedením změn doporučujeme provést zálohu databáze.");
  auto* beh = new QLabel("Probíhá");
  stack->addWidget(zaloha);
  stack->addWidget(beh);
  auto* souhrn = new QWidget;
  souhrn->setProperty(obui::totalProperty, "error: 2");
  auto* provest = new QPushButton("Provést");
  provest->setEnabled(false);
  auto* odznac = new QPushButton("Odznač vše");
  odznac->hide();
  auto* storno = new QPushButton("Storno");
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel("Byla detekována změna struktury."), skryty,
                                                    stack, souhrn, provest, odznac, storno})
    layout->addWidget(w);
  EXPECT_EQ(obui::describeDialog(d),
            "dialog frmRevize \"\"\n"
            "  label: Byla detekována změna struktury.\n"
            "  label: Před provedením změn doporučujeme provést zálohu databáze.\n"
            "  totals: error: 2\n"
            "  buttons: Provést (disabled) | Storno\n");
}
