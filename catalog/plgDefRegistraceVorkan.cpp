// The plug-in's registrations on the host's own data: external actions on host overviews, external
// attributes (extra columns of host tables), relations between overviews and the trigger on a host table.
// The records name only the fields they set; every other field keeps its default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <string>

#include "plgDefVorkan.h"
#include "plgKatalog.h"

namespace {

// Colours a goods-receipt item by how much of it is packed into the receipt's handling units: green
// (51712) when the packed quantity equals the item's, red (5329407) otherwise, nothing for issues.
constexpr const char* ExprBarvaPaletizace =
    // clang-format off
    "( \r"
    "select case when TabPohybyZbozi.DruhPohybuZbo<>0 then null when sum(mjp.Mnozstvi)=TabPohybyZbozi.Mnozstvi then 51712 else 5329407 end \r"
    "from GTabVazbaManJedDoklad mjd \r"
    "\tinner join TabPohybyZbozi pz on pz.IDDoklad=mjd.IDDoklad \r"
    "\tinner join TabStavSkladu ss on ss.ID=pz.IDZboSklad \r"
    "\tinner join Vorkan_ManJed mj on mj.ID=mjd.ID or mj.IDNadrizeneManJed=mjd.ID \r"
    "\tinner join Vorkan_ManJedPol mjp on mjp.IDManJed=mj.ID and mjp.IDKmenZbozi=ss.IDKmenZbozi and mjp.Sklad=ss.IDSklad \r"
    "where pz.ID=TabPohybyZbozi.ID \r"
    ") ";
// clang-format on

// The packaging code of a handling unit: the code of the packaging definition its parameters name.
constexpr const char* ExprKodBaleniManJed =
    "(select o.KodBaleni from hvw_EDI_obaly o where o.ID=(select X.IDBP from GTabVazbaManJedDoklad X where "
    "X.ID=hvw_Vorkan_ManJed.ID))";

// Colours a coverage row whose production stock does not cover it: orange (33023) when what stock
// leaves uncovered is wholly reserved for relocation, red (255) when reserved and secured together
// fall short of the need.
constexpr const char* ExprBarvaVirtSS =
    "(case when hvw_GTabPreskladneniAZajisteni.VirtSSVyroba<=0.0 "
    "and hvw_GTabPreskladneniAZajisteni.MnozstviDokVP-hvw_GTabPreskladneniAZajisteni.ZajisteneMnozstvi>0.0 "
    "and hvw_GTabPreskladneniAZajisteni.MnozstviDokVP-hvw_GTabPreskladneniAZajisteni.ZajisteneMnozstvi="
    "hvw_GTabPreskladneniAZajisteni.Rezervovano then 33023 "
    "when hvw_GTabPreskladneniAZajisteni.VirtSSVyroba<=0.0 "
    "and hvw_GTabPreskladneniAZajisteni.MnozstviDokVP<>hvw_GTabPreskladneniAZajisteni.Rezervovano+"
    "hvw_GTabPreskladneniAZajisteni.ZajisteneMnozstvi then 255 end)";

// The packaging code of a production order: the code of the packaging definition assigned to it
// ("Přiřadit kód balení" stores its ID in _IDBaleni).
constexpr const char* ExprKodBaleniPrikazu =
    "(select o.KodBaleni from hvw_EDI_obaly o where o.ID=(select X._IDBaleni from TabPrikaz_EXT X where "
    "X.ID=TabPrikaz.ID))";

// Storage location codes are unique across all locations. The raised error alone would leave the
// offending row written, so the change is rolled back as well.
constexpr const char* TriggerKontrolaJedinecnostiKodu =
    // clang-format off
    "CREATE TRIGGER et_TabUmisteni_KontrolaJedinecnostiKodu ON TabUmisteni FOR insert, update \r"
    "AS \r"
    "if exists(select * from TabUmisteni where Kod in (select Kod from inserted) and ID not in (select ID from inserted)) \r"
    "begin \r"
    "\traiserror(N'Umístění s tímto kódem již v databázi existuje.', 16, 1) \r"
    "\trollback transaction \r"
    "end ";
// clang-format on

// The storage locations offered in a warehouse's pick: those of the warehouse being edited.
constexpr const char* PodminkaUmisteniSkladu =
    "TabUmisteni.IDSklad=(select X.Cislo from TabStrom X where X.ID=:ID)";
// The storage locations that are dispatch ramps.
constexpr const char* PodminkaExpedicniRampy =
    "(select X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1";

//! A public column edited as it is, on the tab `zalozka` of the host's editor at position `poradi`.
TplgExterniAtribut Atribut(const char* tabulka, const char* jmeno, const char* verejne, TplgTypAtributu typ,
                           const char* zalozka, int poradi, TplgBool editovatelny = vTrue,
                           std::uint16_t delka = 0) {
  // Covers the plain stored columns. Columns that are computed or not public are written out in
  // full in the attribute list, since this helper fixes Verejny and eaNormal. The length matters
  // for text: _KodUlickyRetrak passes 20, while the numeric, boolean and date columns leave it at
  // 0. As the length is the last parameter, a text column has to state its editability as well.
  // Passing vFalse, as _KVychystani and _Vychystano do, keeps the column public but closed to
  // editing. The designated initializers must follow the order in which the structure declares its
  // fields, so a field added here goes in at its declared place.
  return {.JmenoTabulky = tabulka,
          .JmenoSys = jmeno,
          .JmenoVerejne = verejne,
          .Typ = typ,
          .Delka = delka,
          .Verejny = true,
          .Editovatelny = editovatelny,
          .TypExtAtr = eaNormal,
          .ExtEd_Zalozka = zalozka,
          .ExtEd_Poradi = poradi};
}

//! A public column holding the ID of a storage location picked from the host's overview 542.
TplgExterniAtribut VyberUmisteni(const char* tabulka, const char* jmeno, const char* verejne,
                                 const char* zalozka, int poradi,
                                 const char* podminka = PodminkaUmisteniSkladu,
                                 TplgBool editovatelny = vTrue) {
  // The type is an integer because the pick returns TabUmisteni.ID; the two have to change
  // together. The default condition looks the edited row up in TabStrom by :ID, so it fits only
  // attributes of TabStrom itself. For example, when the warehouse with ID 7 and Cislo 100 is
  // edited, only locations whose IDSklad is 100 are offered. An attribute of another table must
  // pass its own condition, because there :ID is the ID of a different kind of row:
  // _IDUmisteniExpRampy belongs to TabDokladyZbozi and therefore passes PodminkaExpedicniRampy,
  // which does not use :ID at all.
  return {.JmenoTabulky = tabulka,
          .JmenoSys = jmeno,
          .JmenoVerejne = verejne,
          .Typ = taInt,
          .Verejny = true,
          .Editovatelny = editovatelny,
          .TypExtAtr = eaBrowse,
          .ExtEd_BrowseID = 542,
          .ExtEd_Atr = "TabUmisteni.ID",
          .ExtEd_Podminka = podminka,
          .ExtEd_Zalozka = zalozka,
          .ExtEd_Poradi = poradi};
}

//! A public column holding the number of a warehouse picked from the host's overview 4.
TplgExterniAtribut VyberSkladu(const char* tabulka, const char* jmeno, const char* verejne,
                               const char* zalozka, int poradi) {
  // A warehouse is stored by its Cislo, a text of up to 30 characters, and not by its ID as a
  // storage location is. SQL that reads such a column must therefore compare it with
  // TabStrom.Cislo, the same key by which the relations find a source or target warehouse. No
  // condition is set, so unlike the location pick this one is not narrowed to the edited row. That
  // lets a warehouse name a different one, as _SkladMaterialuVyroba and _SkladExpedice do, and
  // lets _vyrobniStredisko of TabRadyPrikazu use the same pick although its rows are not
  // warehouses.
  return {.JmenoTabulky = tabulka,
          .JmenoSys = jmeno,
          .JmenoVerejne = verejne,
          .Typ = taNVarChar,
          .Delka = 30,
          .Verejny = true,
          .Editovatelny = vTrue,
          .TypExtAtr = eaBrowse,
          .ExtEd_BrowseID = 4,
          .ExtEd_Atr = "TabStrom.Cislo",
          .ExtEd_Zalozka = zalozka,
          .ExtEd_Poradi = poradi};
}

//! A relation offered from left to right only, one-to-one; the unused direction holds the placeholder "x".
TplgVztahDef Vazba(const char* guid, const char* tabL, const char* nazevLP, const char* nazevLPSys,
                   const char* tabP, const char* join) {
  // The join is a bare SQL condition, and it has to name both sides exactly as given in tabL and
  // tabP, since no aliases are introduced here. A condition that needs a third table reaches it
  // through a subquery. Because the type is one-to-one, the condition must single out at most one
  // right-hand row for each left-hand row. The system name tells apart the relations of one
  // left-hand side: SkladZdroj and SkladCil both lead to TabStrom. The same system name may return
  // under another left-hand side, as Umisteni does for the two logs.
  return {.GUIDVazby = guid,
          .TabLStr = tabL,
          .NazevLP = nazevLP,
          .NazevLPSys = nazevLPSys,
          .TypLP = tv11,
          .TabPStr = tabP,
          .NazevPL = "x",
          .NazevPLSys = "x",
          .TypPL = tvZadny,
          .Join = join};
}

}  // namespace

// Assigns each of the four lists as a whole, so calling it again replaces the registrations and
// does not add to them. Every list opens with an empty record, which makes the real entries count
// from 1. Some entries depend on others: ExprKodBaleniPrikazu reads the stored column _IDBaleni,
// and PodminkaExpedicniRampy reads _ExpedicniRampa, so neither column can be renamed or dropped
// alone. ExprBarvaVirtSS, with VirtSSVyroba at 0, a need of 10 and 4 secured, leaves 6 uncovered:
// 6 reserved gives 33023, 5 reserved gives 255 because 5 + 4 is not 10.
void NaplnRegistraceVorkan(TplgKatalog& k) {
  // Host overviews: 45 receipt items, 18 issue documents, 542 storage locations, 454 inventory items,
  // 8 stock, 2 goods cards, 75 batches and serial numbers, 453 inventories, 11011 production orders.
  k.ExtAkce = {
      {},
      {.BrowseID = 45, .DMAkceClass = "TdmPlgVorkan_PolozkyPrijemky"},
      {.BrowseID = 18, .DMAkceClass = "TdmPlgVorkan_DokZboVydej"},
      {.BrowseID = 542, .DMAkceClass = "TdmPlgVorkan_Umisteni"},
      {.BrowseID = 454, .DMAkceClass = "TdmPlgVorkan_PolozkyInventury"},
      {.BrowseID = 8, .DMAkceClass = "TdmPlgVorkan_StavSkladu"},
      {.BrowseID = 2, .DMAkceClass = "TdmPlgVorkan_KmenZbozi"},
      {.BrowseID = 75, .DMAkceClass = "TdmPlgVorkan_VyrCS"},
      {.BrowseID = 453, .DMAkceClass = "TdmPlgVorkan_Inventury"},
      {.BrowseID = 11011, .DMAkceClass = "TdmPlgVorkan_Prikaz"},
  };

  // Pick overviews: 4 is the host's warehouse list, 542 its storage locations; ":ID" is the edited row.
  k.ExtAttr = {
      {},
      Atribut("TabKmenZbozi", "_DobaSuseni", "Doba sušení [hod]", taNumeric_19_6, "WMS", 1),
      Atribut("TabKmenZbozi", "_noveWMS", "Nové WMS", taBoolean, "WMS", 1),
      Atribut("TabKmenZbozi", "_KontrolaKvality", "Kontrola kvality", taBoolean, "WMS", 2),
      Atribut("TabUmisteni", "_VyjmoutZMapySkladu", "Vyjmout z mapy skladu", taBoolean, "VERozeve", 1),
      Atribut("TabUmisteni", "_ExpedicniRampa", "Expediční rampa", taBoolean, "WMS", 1),
      Atribut("TabUmisteni", "_KodUlickyRetrak", "Kód uličky retraku", taNVarChar, "WMS", 2, vTrue, 20),
      Atribut("TabUmisteni", "_PocetPalet", "Počet palet", taInt, "WMS", 3),
      VyberSkladu("TabRadyPrikazu", "_vyrobniStredisko", "Výrobní středisko", "WMS 2", 1),
      Atribut("TabStrom", "_SkladVyroba", "Sklad výroba", taBoolean, "WMS 1", 1),
      Atribut("TabStrom", "_IzolacniSklad", "Izolační sklad", taBoolean, "WMS 1", 2),
      VyberUmisteni("TabStrom", "_IDUmisteniNaCeste", "Umístění \"Na cestě\"", "WMS 1", 3),
      VyberUmisteni("TabStrom", "_IDUmisteniKorekce", "Umístění \"Korekce\"", "WMS 1", 4),
      VyberUmisteni("TabStrom", "_prijmovaZonaMaterialu", "Sklad materiálů - Příjmová zóna", "WMS 2", 1),
      VyberSkladu("TabStrom", "_SkladMaterialuVyroba", "Výroba - Sklad materiálu pro výrobu", "WMS 2", 2),
      VyberUmisteni("TabStrom", "_IDUmisteniKvalita", "Výroba - Umístění kontroly kvality", "WMS 2", 3),
      VyberUmisteni("TabStrom", "_IDUmisteniNadrazi", "Výroba - Umístění \"Nádraží\"", "WMS 2", 4),
      VyberSkladu("TabStrom", "_SkladExpedice", "Výroba - Sklad expedice", "WMS 2", 5),
      VyberUmisteni("TabStrom", "_IDUmisteniRetrakOUT", "Expedice - Vychystávací zóna retraku", "WMS 3", 1),
      VyberUmisteni("TabStrom", "_IDUmisteniExpedice", "Expedice - Expediční zóna", "WMS 3", 2),
      Atribut("TabDokladyZbozi", "_KVychystani", "K vychystání", taBoolean, "WMS", 1, vFalse),
      Atribut("TabDokladyZbozi", "_DatumACasExpedice", "Datum a čas expedice", taDateTime, "WMS", 2),
      VyberUmisteni("TabDokladyZbozi", "_IDUmisteniExpRampy", "Expediční rampa", "WMS", 3,
                    PodminkaExpedicniRampy, vFalse),
      Atribut("TabDokladyZbozi", "_Vychystano", "Vychystáno", taBoolean, "WMS", 4, vFalse),
      {.JmenoTabulky = "TabPohybyZbozi",
       .JmenoSys = "_ObIQ_RB__barvaPaletizace",
       .JmenoVerejne = "Barva - paletizace",
       .Typ = taInt,
       .Verejny = true,
       .Editovatelny = vTrue,
       .Barva = true,
       .TypExtAtr = eaUserDef,
       .ExtEd_Atr = ExprBarvaPaletizace},
      Atribut("TabPrKVazby", "_Zajisteno", "Zajištěno", taBoolean, "WMS", 1),
      Atribut("TabVyrCS", "_Blokovano", "Blokováno", taBoolean, "WMS", 1),
      {.JmenoTabulky = "hvw_Vorkan_ManJed",
       .JmenoSys = "_KodBaleni",
       .JmenoVerejne = "Kód balení",
       .Typ = taNVarChar,
       .Delka = 20,
       .Verejny = true,
       .Editovatelny = vDefault,
       .TypExtAtr = eaUserDef,
       .ExtEd_Atr = ExprKodBaleniManJed},
      {.JmenoTabulky = "hvw_GTabPreskladneniAZajisteni",
       .JmenoSys = "_ObIQ_RB_VirtSS",
       .JmenoVerejne = "Barva modifikace",
       .Typ = taInt,
       .Verejny = true,
       .Editovatelny = vDefault,
       .TypExtAtr = eaUserDef,
       .ExtEd_Atr = ExprBarvaVirtSS},
      {.JmenoTabulky = "TabPrikaz",
       .JmenoSys = "_IDBaleni",
       .JmenoVerejne = "IDBaleni",
       .Typ = taInt,
       .Verejny = false,
       .Editovatelny = vFalse,
       .TypExtAtr = eaNormal},
      {.JmenoTabulky = "TabPrikaz",
       .JmenoSys = "_KodBaleni",
       .JmenoVerejne = "Kód balení",
       .Typ = taInt,
       .Verejny = false,
       .Editovatelny = vFalse,
       .TypExtAtr = eaUserDef,
       .ExtEd_Atr = ExprKodBaleniPrikazu},
  };

  k.Vazby = {
      {},
      // 1
      Vazba("{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}", "hvw_GTabOpozdenaRealizace", "Hlavička dokladu",
            "HlavDok", "TabDokladyZbozi", "(hvw_GTabOpozdenaRealizace.IDDokZbo=TabDokladyZbozi.ID)"),
      // 2
      Vazba("{5F98062F-3E48-408F-B954-B4A71F2BB238}", "hvw_GTabPozadNaPreskladDoVyroby",
            "Materiály a polotovary pro výrobu", "PrKVazby", "TabPrKVazby",
            "(TabPrKVazby.IDOdchylkyDo is null and "
            "hvw_GTabPozadNaPreskladDoVyroby.IDPrikaz=TabPrKVazby.IDPrikaz and "
            "hvw_GTabPozadNaPreskladDoVyroby.Doklad=TabPrKVazby.Doklad and "
            "hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabPrKVazby.nizsi and TabPrKVazby.Prednastaveno=1)"),
      // 3
      Vazba("{E1606B58-CE12-48C1-A8CC-0D36F1F080CD}", "hvw_GTabPozadNaPreskladDoVyroby", "Zdrojový sklad",
            "SkladZdroj", "TabStrom", "(hvw_GTabPozadNaPreskladDoVyroby.SkladZdroj=TabStrom.Cislo)"),
      // 4
      Vazba("{C9960D00-7B06-425C-9B04-958FF62699A3}", "hvw_GTabPozadNaPreskladDoVyroby", "Stav skladu zdroj",
            "StavSkladZdroj", "TabStavSkladu",
            "(hvw_GTabPozadNaPreskladDoVyroby.SkladZdroj=TabStavSkladu.IDSklad and "
            "hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabStavSkladu.IDKmenZbozi)"),
      // 5
      Vazba("{22FAD142-FAA6-4917-B9E5-8A247E42433D}", "hvw_GTabPozadNaPreskladDoVyroby", "Cílový sklad",
            "SkladCil", "TabStrom", "(hvw_GTabPozadNaPreskladDoVyroby.SkladCil=TabStrom.Cislo)"),
      // 6
      Vazba("{4B85A32E-983E-47FF-841D-F3B60949AA56}", "hvw_GTabPozadNaPreskladDoVyroby", "Stav skladu cíl",
            "StavSkladCil", "TabStavSkladu",
            "(hvw_GTabPozadNaPreskladDoVyroby.SkladCil=TabStavSkladu.IDSklad and "
            "hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabStavSkladu.IDKmenZbozi)"),
      // 7
      Vazba("{9C82DA5C-2DB2-45E8-84A1-3CC899855588}", "hvw_GTabPozadNaPreskladDoVyroby", "Kmen zboží - nižší",
            "KmenZboNizsi", "TabKmenZbozi", "(hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabKmenZbozi.ID)"),
      // 8
      Vazba("{4927CE9C-334F-4A45-9487-AFE48DB1F7AC}", "hvw_GTabPozadNaPreskladDoVyroby", "Vyráběný dílec",
            "KmenZboDilec", "TabKmenZbozi",
            "((select TabPrikaz.IDTabKmen from TabPrikaz where "
            "TabPrikaz.ID=hvw_GTabPozadNaPreskladDoVyroby.IDPrikaz)=TabKmenZbozi.ID)"),
      // 9
      Vazba("{8FC29E81-68E7-45F1-8184-EC8A24B7AD6A}", "hvw_GTabPozadNaPreskladDoVyroby", "Pracoviště",
            "CPraco", "TabCPraco",
            "(TabCPraco.ID=(select TabPrKVazby.IDPracoviste from TabPrKVazby where  TabPrKVazby.IDOdchylkyDo "
            "is null and hvw_GTabPozadNaPreskladDoVyroby.IDPrikaz=TabPrKVazby.IDPrikaz and "
            "hvw_GTabPozadNaPreskladDoVyroby.Doklad=TabPrKVazby.Doklad and "
            "hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabPrKVazby.nizsi and TabPrKVazby.Prednastaveno=1))"),
      // 10
      Vazba("{2CD1A908-772A-44B3-899C-5EDC7C6EC6A5}", "hvw_GTabPozadNaPreskladDoVyroby", "Výrobní příkaz",
            "Prikaz", "TabPrikaz", "(hvw_GTabPozadNaPreskladDoVyroby.IDPrikaz=TabPrikaz.ID)"),
      // 11
      Vazba("{43EB86C0-C7AF-4D87-866E-0A4841462845}", "hvw_GTabPozadNaPreskladDoVyroby", "Zakázka", "Zakazka",
            "TabZakazka",
            "((select TabPrikaz.IDZakazka from TabPrikaz where "
            "TabPrikaz.ID=hvw_GTabPozadNaPreskladDoVyroby.IDPrikaz)=TabZakazka.ID)"),
      // 12
      Vazba("{FF1D6EF6-6CCE-442C-B351-844601AC0807}", "hvw_GTabPreskladneniAZajisteni",
            "Materiály a polotovary pro výrobu", "PaZPrKVazby", "TabPrKVazby",
            "(TabPrKVazby.IDOdchylkyDo is null and "
            "hvw_GTabPreskladneniAZajisteni.IDPrikaz=TabPrKVazby.IDPrikaz and (select min(Doklad) from "
            "TabPrKVazby where IDOdchylkyDo is null and hvw_GTabPreskladneniAZajisteni.IDPrikaz=IDPrikaz and "
            "hvw_GTabPreskladneniAZajisteni.nizsi=nizsi)=TabPrKVazby.Doklad and "
            "hvw_GTabPreskladneniAZajisteni.nizsi=TabPrKVazby.nizsi and TabPrKVazby.Prednastaveno=1)"),
      // 13
      Vazba("{65060466-AF57-411B-A411-84F3A7BB714D}", "hvw_GTabPreskladneniAZajisteni", "Sklad", "PaZSklad",
            "TabStrom", "TabStrom.Cislo=hvw_GTabPreskladneniAZajisteni.Sklad"),
      // 14
      Vazba("{18794F75-A8DB-4C9C-9A0F-9384BB4406BB}", "hvw_GTabPreskladneniAZajisteni", "Stav skladu",
            "PaZStavSklad", "TabStavSkladu",
            "hvw_GTabPreskladneniAZajisteni.nizsi=TabStavSkladu.IDKmenZbozi and "
            "TabStavSkladu.IDSklad=hvw_GTabPreskladneniAZajisteni.Sklad"),
      // 15
      Vazba("{6D091861-43DF-425E-B40D-D20C28A5FE16}", "hvw_GTabPreskladneniAZajisteni", "Kmen zboží - nižší",
            "PaZKmenZboNizsi", "TabKmenZbozi", "(hvw_GTabPreskladneniAZajisteni.nizsi=TabKmenZbozi.ID)"),
      // 16
      Vazba("{B09E0EA8-5D97-44C4-8534-C869AC441DA7}", "hvw_GTabPreskladneniAZajisteni", "Vyráběný dílec",
            "PaZKmenZboDilec", "TabKmenZbozi",
            "((select TabPrikaz.IDTabKmen from TabPrikaz where "
            "TabPrikaz.ID=hvw_GTabPreskladneniAZajisteni.IDPrikaz)=TabKmenZbozi.ID)"),
      // 17
      Vazba("{4565815D-31AB-4CEF-BDD1-578405FD4A02}", "hvw_GTabPreskladneniAZajisteni", "Pracoviště",
            "PaZCPraco", "TabCPraco",
            "(TabCPraco.ID=(select IDPrac from TabCisStroju where "
            "ID=hvw_GTabPreskladneniAZajisteni.IDStroje))"),
      // 18
      Vazba("{5EBCD0B6-977B-43A2-BB14-D44717928B95}", "hvw_GTabPreskladneniAZajisteni", "Výrobní příkaz",
            "PaZPrikaz", "TabPrikaz", "(hvw_GTabPreskladneniAZajisteni.IDPrikaz=TabPrikaz.ID)"),
      // 19
      Vazba("{BA5CCECE-DB86-43A2-9DBF-9FCE1F4FD4B4}", "hvw_GTabPreskladneniAZajisteni", "Zakázka",
            "PaZZakazka", "TabZakazka",
            "((select TabPrikaz.IDZakazka from TabPrikaz where "
            "TabPrikaz.ID=hvw_GTabPreskladneniAZajisteni.IDPrikaz)=TabZakazka.ID)"),
      // 20
      Vazba("{3F2CACFF-0355-4284-AF37-3C238866DA79}", "hvw_GTabLogNamatkoveKontroly", "Zboží", "Zbozi",
            "TabKmenZbozi", "(TabKmenZbozi.ID=hvw_GTabLogNamatkoveKontroly.IDKmenZbozi)"),
      // 21
      Vazba("{AB1572F4-F5A6-4FD3-8356-15050E300550}", "hvw_GTabLogNamatkoveKontroly", "Umístění", "Umisteni",
            "TabUmisteni", "(TabUmisteni.ID=hvw_GTabLogNamatkoveKontroly.IDUmisteni)"),
      // 22
      Vazba("{E53B72D4-0105-4F77-B31B-7BA63022C0F1}", "hvw_GTabLogWMS", "Manipulační jednotka",
            "ManipJednotka", "hvw_Vorkan_ManJed", "(hvw_Vorkan_ManJed.ID=hvw_GTabLogWMS.IDManJed)"),
      // 23
      Vazba("{1B119373-A408-4775-85C4-35379E187555}", "hvw_GTabLogWMS", "Manipulační jednotka cíl",
            "ManipJednotkaCil", "hvw_Vorkan_ManJed", "(hvw_Vorkan_ManJed.ID=hvw_GTabLogWMS.IDManJedCil)"),
      // 24
      Vazba("{9E98B79B-5980-4EEE-BA00-87FFF46F98FC}", "hvw_GTabLogWMS", "Umístění", "Umisteni", "TabUmisteni",
            "(TabUmisteni.ID=hvw_GTabLogWMS.IDUmisteni)"),
      // 25
      Vazba("{BEF42104-3367-458A-91C7-5DC71CCA7B68}", "hvw_GTabLogWMS", "Umístění cíl", "UmisteniCil",
            "TabUmisteni", "(TabUmisteni.ID=hvw_GTabLogWMS.IDUmisteniCil)"),
      // 26
      Vazba("{A9CAB906-9D4D-42C4-9968-9E73A11EDB75}", "hvw_Vorkan_ManJed", "Parametry manipulační jednotky",
            "ParametryManJed", "hvw_GTabVazbaManJedDoklad",
            "(hvw_GTabVazbaManJedDoklad.ID=hvw_Vorkan_ManJed.ID)"),
      // 27
      Vazba("{532F5A8A-74B6-4299-B545-22F41D617476}", "hvw_Vorkan_ManJed", "Výrobní příkaz", "VyrobniPrikaz",
            "TabPrikaz",
            "(TabPrikaz.ID=(SELECT X.IDPrikaz FROM hvw_GTabVazbaManJedDoklad X WHERE "
            "X.ID=hvw_Vorkan_ManJed.ID))"),
  };

  // The trigger looks for a row that has the same Kod as a written row but an ID outside the
  // written ones. A location therefore never collides with itself: if row 5 holds code A1,
  // updating row 5 alone passes, while inserting row 9 with A1 finds row 5 and is refused. The
  // rollback undoes the whole open transaction, including earlier statements of the caller, and
  // not just the write to TabUmisteni. The script is a plain CREATE TRIGGER, which must be the
  // first statement of its batch and fails while a trigger of that name exists.
  k.ExtTrigger = {
      {},
      {.JmenoTabulky = "TabUmisteni", .TriggerSkript = TriggerKontrolaJedinecnostiKodu},
  };
}
