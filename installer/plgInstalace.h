// The installation driver: the twelve check steps in their fixed order, the two phases run once per database,
// the plug-in information record and the journal. It shows no window; the installation dialog reports its
// progress and the review decides about each batch.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Tx.h"
#include "plgKonfig.h"
#include "plgKontext.h"
#include "plgRevize.h"

class TInstalace;

//! The operation of one step; true to go on.
using TAkceKroku = std::function<bool(TInstalace&)>;

//! One check step: its title and its operation.
struct TplgKrokKontroly {
  std::string nazev;
  TAkceKroku akce;
};

//! Progress of the installation: the step label, the gauge position and the gauge maximum.
using TPrubehInstalace = std::function<void(const std::string& text, int pozice, int maximum)>;

class TInstalace {
 public:
  //! The number of steps; the phases are steps 3 to 9 and 11 to 12 (numbered from 1).
  static constexpr int PocetKroku = 12;
  static constexpr int FKrokStartTx1 = 3, FKrokKonecTx1 = 9, FKrokStartTx2 = 11, FKrokKonecTx2 = 12;

  //! An installation with the host, the catalog, the review of its batches and the configuration's own step.
  TInstalace(const TOrbeno& H, TplgKatalog& katalog, IRevizeSkriptu& revize, bool ticha,
             TPluginKonfigBase& konfigurace = Konfigurace());

  //! Registers the next step; a thirteenth throws "Chybny pocet kroku !!".
  void PridejKrok(std::string nazev, TAkceKroku akce);
  //! Registers the twelve steps of the plug-in with their titles.
  void RegistrujKroky();
  //! Reads the host's legislation and the server version, then installs; false when the installation stopped.
  bool Proved();
  //! The installation itself; false when a step, a phase or the configuration's own step stopped it.
  bool bOKClick();

  TKontextInstalace& Kontext() { return FKontext; }
  IRevizeSkriptu& Revize() { return FRevize; }
  TPluginKonfigBase& KonfiguracePluginu() { return FKonfigurace; }
  //! The change collector of the running phase; null outside the phases.
  Tx* LokT() { return FLokT; }
  std::vector<TplgKrokKontroly>& Kroky() { return FKroky; }
  //! The databases of the installation, the current one included; read by `bOKClick`.
  const std::vector<std::string>& Databaze() const { return FDatabaze; }
  //! True when the catalog places objects outside the current database.
  bool Prepinat() const { return FPrepinat; }
  bool Ticha() const { return FTicha; }
  //! True while the installation runs.
  bool Pracuji() const { return FPracuji; }
  int Pozice() const { return FPozice; }
  //! The steps that ran (each database's run of a phase step counts).
  int ProvedeneKroky() const { return FProvedeneKroky; }
  int Maximum() const { return FMaximum; }

  //! The title of the step that stopped the installation (both titles of a phase whose review did); empty
  //! while none did.
  const std::string& KrokChyby() const { return FKrokChyby; }
  //! The text of the step label: the step that runs, or the one that ran last.
  const std::string& TextKroku() const { return FText; }

  //! The installed version read at the start.
  std::string FAktVerze;
  //! Told of every change of the step label and the gauge.
  TPrubehInstalace Prubeh;

 private:
  bool SpustKrok(int krok);
  bool SpustFazi(int start, int konec);
  void CtiDatabaze();
  void Ukaz(const std::string& text);
  void Posun();
  void ZapisVysledek(const char* vysledek);

  TKontextInstalace FKontext;
  IRevizeSkriptu& FRevize;
  TPluginKonfigBase& FKonfigurace;
  std::vector<TplgKrokKontroly> FKroky;
  std::vector<std::string> FDatabaze;
  Tx* FLokT = nullptr;
  bool FTicha;
  bool FPrepinat = false;
  bool FPracuji = false;
  std::string FText;
  std::string FKrokChyby;
  int FPozice = 0;
  int FProvedeneKroky = 0;
  int FMaximum = 13;
};
