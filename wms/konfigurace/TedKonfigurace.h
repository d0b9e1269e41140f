// The editor of the plug-in's configuration row: the categories of new boxes and pallets and the print
// forms looked up in the handling-unit module's browses, and the warehouses allowed to generate labels.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "TfrmPlgEditor_Vorkan.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TContrN;

class TedKonfigurace : public TfrmPlgEditor_Vorkan {
  Q_OBJECT
 public:
  TedKonfigurace(QWidget* aOwner, TOrbeno aOrbeno, TplgAkcePrehledu* aAkcePrehledu, TplgQuery& aDataSource);
  ~TedKonfigurace() override;

  //! The warehouses of the list, in order.
  std::vector<std::string> Sklady() const;
  //! "+": a warehouse chosen in the host's warehouse browse is appended when not listed yet.
  void btnPridejClick();
  //! "-": the selected warehouse is removed.
  void btnOdeberClick();
  //! The lookups are bound (the module's browses are registered).
  bool MaVazby() const { return FMaVazby; }

  QLabel* lblKategorie1Rad;
  QLineEdit* edKategorie1Rad;
  QToolButton* btnKategorie1Rad;
  QLabel* lblKategorie2Rad;
  QLineEdit* edKategorie2Rad;
  QToolButton* btnKategorie2Rad;
  QLabel* lblTiskFormManJed;
  QLineEdit* edTiskFormManJedID;
  QToolButton* btnTiskFormManJedID;
  QLineEdit* edTiskFormManJedNazev;
  QToolButton* btnTiskFormManJedNazev;
  QLabel* lblTiskFormBal;
  QLineEdit* edTiskFormBalID;
  QToolButton* btnTiskFormBalID;
  QLineEdit* edTiskFormBalNazev;
  QToolButton* btnTiskFormBalNazev;
  QLabel* lblSkladyVC;
  QListWidget* lbSkladyVC;
  QPushButton* btnPridej;
  QPushButton* btnOdeber;

 protected:
  void FormCreate() override;
  void setForm() override;

 private:
  void NapojKategorii(QLineEdit* edit, QToolButton* tlacitko, const std::string& pole, int rad, int browse,
                      const std::string& titulek);
  void NapojFormular(QLineEdit* id, QToolButton* btnId, QLineEdit* nazev, QToolButton* btnNazev,
                     const std::string& pole, int browseManJed, const std::string& titulek);
  //! Writes the list into the record's `SkladyVC`.
  void UlozSklady();

  std::vector<std::unique_ptr<TContrN>> FOvladace;
  bool FMaVazby = false;
};
