// The editor's captions: numbered tabs and labels with free accelerators and a closing colon.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "QtApp.h"
#include "plgEditPopisky.h"

namespace {

// The form becomes the parent of both the label and its edit and deletes them. With tag 0 the
// property is not set at all, which is the ordinary label that receives a colon.
QLabel* Popisek(QWidget* form, const char* text, int tag = 0) {
  auto* l = new QLabel(QString::fromUtf8(text), form);
  l->setBuddy(new QLineEdit(form));
  if (tag) l->setProperty("Tag", tag);
  return l;
}

TEST(DoplnPopisky, LabelsStartingAlikeGetDifferentAcceleratorsAndAColon) {
  TestApp();
  QWidget form;
  // Value initialisation marks every letter as free. DoplnPopisky then records the letters it
  // hands out, indexed from 'A', so a lower-case k is looked up in the slot of K.
  TPouzitaPismena pouzite{};
  QLabel* sklad = Popisek(&form, "Sklad");
  QLabel* skupina = Popisek(&form, "Skupina");
  QLabel* cisla = Popisek(&form, "12 čšž");
  QLabel* hotovy = Popisek(&form, "&Kód:");
  QLabel* bezDvojtecky = Popisek(&form, "Poznámka", 1);
  // Has no buddy, so it gets neither accelerator nor colon, and V stays free.
  QLabel* volny = new QLabel("Volný", &form);
  DoplnPopisky(&form, pouzite);
  EXPECT_EQ(sklad->text().toStdString(), "&Sklad:");
  EXPECT_EQ(skupina->text().toStdString(), "S&kupina:") << "S is used, k is the next free letter";
  EXPECT_EQ(cisla->text().toStdString(), "12 čšž:") << "digits and diacritic letters get no accelerator";
  EXPECT_EQ(hotovy->text().toStdString(), "&Kód:");
  EXPECT_EQ(bezDvojtecky->text().toStdString(), "&Poznámka") << "Tag 1 takes no colon";
  EXPECT_EQ(volny->text().toStdString(), "Volný");
  EXPECT_TRUE(pouzite['S' - 'A']);
  EXPECT_TRUE(pouzite['K' - 'A']);
  EXPECT_TRUE(pouzite['P' - 'A']);
  EXPECT_FALSE(pouzite['V' - 'A']);
}

TEST(OcislujZalozky, TheFirstNineTabsAreNumberedWithAltDigit) {
  TestApp();
  QTabWidget z;
  // Ten tabs, one more than there are digits from 1 to 9, so the last one must keep its plain
  // caption and get no action.
  for (int i = 0; i < 10; ++i) z.addTab(new QWidget, QString("Z%1").arg(i));
  OcislujZalozky(&z);
  EXPECT_EQ(z.tabText(0).toStdString(), "1 - Z0");
  EXPECT_EQ(z.tabText(8).toStdString(), "9 - Z8");
  EXPECT_EQ(z.tabText(9).toStdString(), "Z9");
  ASSERT_EQ(z.actions().size(), 9);
  // Actions are in tab order and the digit is the index plus one: action 2 is Alt+3 and shows the
  // tab with index 2.
  EXPECT_EQ(z.actions()[2]->objectName(), "Alt3");
  EXPECT_EQ(z.actions()[2]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
  z.actions()[2]->trigger();
  EXPECT_EQ(z.currentIndex(), 2);
  // Tab 4 is not the current one, so hiding it does not move the selection. Its action, the one
  // for digit 5, must then leave index 2 current.
  z.setTabVisible(4, false);
  z.actions()[4]->trigger();
  EXPECT_EQ(z.currentIndex(), 2) << "a hidden sheet is not shown";
}

}  // namespace
