// The modal editor of one record of a plug-in table: tool bar with previous and next, tab sheets, OK and
// Storno, the caption of a read-only record, the save question on Cancel and the remembered window size.
#pragma once
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "TfrmPlgPredek.h"
#include "plgEditPopisky.h"
#include "plgEditRozmery.h"
#include "plgOrbeno.h"
#include "plgZaznam.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TplgAkcePrehledu;
class TplgEditFrame;
class TplgVazbaEditoru;

class TfrmPlgEditor : public TfrmPlgPredek {
  Q_OBJECT
 public:
  TfrmPlgEditor(QWidget* aOwner, TOrbeno aOrbeno, TplgAkcePrehledu* aAkcePrehledu, TplgQuery& aDataSource);
  ~TfrmPlgEditor() override;

  //! The record was changed: a new one has a field that is not Null, an existing one a changed field.
  bool BylaZmena() const;
  //! The record is locked by another user.
  bool Blokovano() const;
  //! The record can be changed (not locked, not read-only).
  bool LzeMenit() const;

  //! Binds the control to the attribute `aFName`: label text, hint, field; see the source for the lists.
  void SetLabelAndDBEdit(QLabel* aLabel, QWidget* aDBEdit, const std::string& aFName,
                         std::vector<std::vector<QWidget*>*>* aObjectList = nullptr, int aLabelTag = 0);
  //! Shows "Prázdná nebo chybně zadaná položka" with the text emphasised; focuses the control on request.
  void ChybneZadanoStr(QWidget* aControl, const std::string& Textik, bool Fokusovat);
  //! The same with the caption of the control's label.
  void ChybneZadano(QWidget* aControl, bool Fokusovat);
  //! True when the field has a value (texts: not blank); otherwise reports the control and returns false.
  bool TestujVyplnenost(QWidget* aControl, const TplgPole& F);
  //! Shows every tab sheet on the way to the control and focuses it.
  void SetComponentFocus(QWidget* aControl);
  //! The caption of the label bound to the control, without "&" and ":".
  QString GetEditCaption(QWidget* aControl) const;

  //! The caption as it is now refreshed (" (pouze ke čtení)" for a read-only record).
  void ObnovCaption();
  //! Opens the record once: the creation steps, the queries and the caption; showing the form does it when
  //! it has not been done before.
  void Otevri();
  //! Types the texts into the record's fields by name (a field typed as it was stays unchanged) and shows
  //! them in the bound controls; throws EPlgChyba for an unknown field or a text the field cannot hold.
  void Vypln(const std::vector<std::pair<std::string, std::string>>& texty);
  //! The form was closed (OK or Cancel passed the closing rules, or it closed without asking).
  bool Zavreno() const { return FZavreno; }
  //! Whether the record was changed when the form was last closed or left for another row.
  bool ZmenaPriZavreni() const { return FZmenaPriZavreni; }
  //! The embedded editor frames, in the order the editor found them.
  const std::vector<QPointer<TplgEditFrame>>& SeznamFrames() const { return FSeznamFrames; }
  //! The record's fields (derived editors and the binding).
  TplgQuery& DataSourceEdit() const { return FDataSourceEdit; }
  const TOrbeno& Orbeno() const { return FOrbeno; }

  QToolBar* ToolBarEdit;
  QAction* A_Prior;
  QAction* A_Next;
  QToolButton* tbAkce;
  QTabWidget* PageControlEdit;
  QWidget* TabSheetEdit1;
  QWidget* PanelBottom;
  QPushButton* ButtonOK;
  QPushButton* ButtonStorno;
  QLineEdit* EditProFocusPredButtonOK;
  QMenu* PopupMenuEdit;
  QAction* miOriginalniVelikost;

  //! Closes the form through the closing rules (OK or Cancel); a close they abort leaves it open.
  void done(int r) override;

  //! Close without asking (with Cancel).
  bool FUkoncitBezDotazu = false;
  //! Ask "Uložit změny ?" before Cancel.
  bool FDotazStorno = true;
  //! A change that is not in the record.
  bool FBylaZmenaNeDB = false;

 protected:
  void FormCreate() override;
  virtual void FormDestroy();
  virtual void OpenAllQueries();
  virtual void CloseAllQueries();
  virtual bool Validace();
  virtual bool ValidaceCancel();
  //! The caption text without the read-only suffix; the design-time caption by default.
  virtual QString CaptionEditoru() const;

  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

  //! The closing steps with the result; false when the close was aborted.
  bool ZavriZaznam(int& vysledek);
  //! Moves to the previous or next row of the host's browse: closes the record (saving it on request),
  //! moves the host's cursor and loads the record of the new current row.
  void PosunNa(bool dopredu);
  //! Enables previous and next where the host's cursor has a row before or after the current one.
  void NastavPosuny();
  TRozmeryOkna AktualniRozmery() const;
  void NastavRozmery(const TRozmeryOkna& r);

  TOrbeno FOrbeno;
  TplgAkcePrehledu* FAkcePrehledu;
  TplgQuery& FDataSourceEdit;
  QString FReadOnlyStr;
  QString FStaticCaption;
  std::string FKlicProRozmeryOkna;
  TRozmeryOkna FOriginal;
  std::optional<TRozmeryOkna> FMem;
  bool FTestovatOnChange = false;
  bool FByloInherited = false;
  bool FOtevreno = false;
  bool FRozmeryUlozeny = false;
  TPouzitaPismena FPouzitaPismena{};
  std::vector<QPointer<TplgEditFrame>> FSeznamFrames;
  //! The host's cursor of the browse, for moving to the previous or next row; empty when moves are off.
  TObQuery FKurzor;
  //! The record as it was when opened or last saved; Cancel returns to it.
  std::vector<TplgPole> FPuvodni;

 private:
  void SpustSKontrolou(void (TfrmPlgEditor::*krok)(), const char* jmeno);
  bool SpustSKontrolou(bool (TfrmPlgEditor::*krok)(), const char* jmeno);
  void UlozRozmery();
  TplgVazbaEditoru* FVazba;
  bool FZpetZOK = false;
  bool FOtevrenZaznam = false;
  bool FZavreno = false;
  bool FZmenaPriZavreni = false;
};
