// The base of the warehouse dialogs: host interface, lookup binder, remembered size per dialog class,
// automatic keyboard accelerators, an action button with a pop-up menu, and the common OK validation.
#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "TfrmPlgPredek.h"
#include "plgNapoj.h"
#include "plgOrbeno.h"

class QAbstractButton;
class QAction;
class QMenu;
class QToolButton;

class QHBoxLayout;
class QPushButton;

class TfrmPlgPredek_Vorkan : public TfrmPlgPredek {
  Q_OBJECT
 public:
  //! Category of an action that the pop-up menu leaves out.
  static constexpr const char* kBezMenu = "NO_PopupMenu";

  TfrmPlgPredek_Vorkan(QWidget* AOwner, TOrbeno aOrbeno);
  ~TfrmPlgPredek_Vorkan() override;

  //! Moves the focus to the button, then asks the binder; when that fails the dialog stays open.
  bool Validace(QAbstractButton* ButtonOK);
  //! Gives the candidates of the form free accelerators (the character after "&").
  void doplnLabely();
  //! Registers an action of the form's action list; `kategorie` groups it into a submenu.
  QAction* PridejAkci(const QString& caption, const QString& kategorie = {});
  //! The class name under which the window is remembered.
  const std::string& JmenoTridy() const { return FJmenoTridy; }

  TOrbeno Orbeno;
  std::unique_ptr<TNapoj> napojovatko;
  QSet<QChar> Pole;
  QSet<QChar> zakazaneZnaky;
  bool SaveHistory = true;
  QToolButton* SpeedButtonAkce;
  QMenu* PopupMenuEdit;
  QList<QAction*> ActionListEdit;

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  //! Sets the texts of the dialog when it shows; the base clears the action button's text.
  virtual void NastaveniCtiOznamu();
  //! Runs an event handler; a failure it raises reaches the user through the host.
  void Obsluz(const std::function<void()>& udalost);
  //! The dialogs' bottom row: the action button, then OK (the default) and Storno of the common size,
  //! returned through `ok` and `storno`.
  QHBoxLayout* SpodniRadek(QPushButton*& ok, QPushButton*& storno, const QString& textOK = "OK",
                           const QString& textStorno = "Storno");

 private:
  void PostavMenu();
  std::string FJmenoTridy;
};
