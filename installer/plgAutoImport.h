// The automatic import that ends an installation: the print forms, filters and descriptions shipped in the
// SYSTEM folder beside the library, offered when they are newer than the dates remembered in TabPluginInfo
// and imported through the host.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "plgHlasky.h"
#include "plgKonfig.h"
#include "plgOrbeno.h"

//! The five kinds of import files.
enum TplgDruhImportu : int { diFormulare = 0, diFiltry = 1, diFiltryN = 2, diOpisy = 3, diOpisyN = 4 };

//! One group of kinds that share a date and a check box: forms (0, 0), filters (1, 2), descriptions (3, 4).
struct TplgSkupinaImportu {
  TplgDruhImportu DruhA, DruhB;
  const char* SloupecData;  //!< the date column in TabPluginInfo
  TplgTxt Popisek;          //!< the check box's caption, also the journal text of a declined group
  int DruhHostitele;        //!< the host's import kind: 1 print forms, 2 filters and descriptions
};

//! The groups in the order they are processed: forms, filters, descriptions.
const std::array<TplgSkupinaImportu, 3>& SkupinyImportu();

//! The file of a kind in the folder's "SYSTEM" subfolder: the language variant for legislation 1 (04) or
//! 2 (07) when it exists, else the Czech file when it exists; empty when there is none.
std::string SouborDruhu(const TPluginKonfigBase& k, const std::string& slozkaPluginu, int legislativa,
                        TplgDruhImportu druh);
//! The local modification day of a file as whole days since 1899-12-30; 0 when it cannot be read.
int DenZmenySouboru(const std::string& soubor);

//! A group's file that is newer than its remembered date, and its modification day.
struct TplgNovySoubor {
  std::string Soubor;
  int Den = 0;
};

//! Finds the new files of each group and processes the user's choice.
class TplgAutoImport {
 public:
  TplgAutoImport(const TOrbeno& H, int legislativa, std::string slozkaPluginu,
                 const TPluginKonfigBase& konfigurace = ::Konfigurace());

  //! Reads the remembered dates and finds each group's new file (kind a before kind b).
  void Najdi();
  //! The new file of each group, in the order of `SkupinyImportu`; none when the group has nothing new.
  const std::array<std::optional<TplgNovySoubor>, 3>& Nove() const { return FNove; }
  bool NecoNoveho() const;
  //! What OK does for each group with a new file: a checked one is imported, an unchecked one journalled;
  //! the date becomes the file's day unless the import failed.
  void Zpracuj(const std::array<bool, 3>& zaskrtnuto);

  const TOrbeno& Orbeno() const { return FOrbeno; }
  const TPluginKonfigBase& Konfigurace() const { return FKonfigurace; }

 private:
  //! The remembered date of a group as whole days; 0 when nothing is remembered.
  int UlozenyDen(const TplgSkupinaImportu& s) const;

  TOrbeno FOrbeno;
  int FLegislativa;
  std::string FSlozka;
  const TPluginKonfigBase& FKonfigurace;
  std::array<std::optional<TplgNovySoubor>, 3> FNove;
};
