// The group and item lists of the registrations, the values the templates share, the external attributes of
// step 2 with their deferred browse numbers, and the two installation steps.
#include "plgRegistrace.h"

#include "com/WideString.h"
#include "plgCelek.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgSqlLiteraly.h"
#include "plgVerzeVDB.h"

namespace {

// The values are positional: "%2:s" jumps back to value 2 (the table) and the plain markers after
// it continue from 3, which lets the UPDATE and the INSERT share one value list. Adding or moving
// a value shifts every later marker, so the list in prikazExterniAtribut must change with it. The
// procedure call and the TabUzivAtr row commit or roll back together. @@ERROR is reset by each
// statement, so it is tested directly after the one it guards, and RETURN keeps a successful run
// from reaching the ROLLBACK.
const char* const kSablonaExterniAtribut =
    "BEGIN TRANSACTION\r"
    "DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
    "SET @Externi = %d\r"
    "SET @DatPorizeni = GETDATE()\r"
    "SET @Autor = %s\r"
    "IF @Externi = 1\r"
    "BEGIN\r"
    "EXEC dbo.hp_ExterniTabulka %s,%s,%s\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "END\r"
    "IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s)\r"
    "UPDATE TabUzivAtr SET\r"
    "NazevAtrVer=%5:s,\r"
    "NazevAtrVerZkr=%s,\r"
    "TypAtr=%s,\r"
    "MaskaAtr=%s,\r"
    "VerejnyAtr=%s,\r"
    "SirkaSloupceAtr=%d,\r"
    "SumovatAtr=%s,\r"
    "PoznamkaAtr=%s,\r"
    "DefiniceAtr=%s,\r"
    "ExtEd_BrowseID=%s,\r"
    "ExtEd_Atr=%s,\r"
    "ExtEd_PrimaEditace=%d,\r"
    "ExtEd_Zalozka=%s,\r"
    "ExtEd_Poradi=%d,\r"
    "Skupina=%s,\r"
    "ExtEd_Podminka=%s,\r"
    "ProcPruhAtr=%d,\r"
    "BarvaAtr=%d,\r"
    "KonverzeAtr=%s,\r"
    "TiskAtr=%s,\r"
    "BublinaAtr=%s,\r"
    "StavAtr=%d,\r"
    "Kopirovat=%d\r"
    "WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s\r"
    "ELSE\r"
    "INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,\r"
    "TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,\r"
    "DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\r"
    "ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,\r"
    "BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat)\r"
    "VALUES(@Externi,%2:s,%s,%5:s,%s,%s,%s,%s,%d,%s,%s,%s,%s,%s,%d,%s,%d,%s,%s,%d,%d,%s,%s,%s,%d,%d)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "COMMIT\r"
    "RETURN\r"
    "CHYBAROLLBACK:\r"
    "ROLLBACK";

// Fills in the browse number that step 2 left NULL. @@ROWCOUNT must be read right after the
// SELECT; when no browse has that name, the error is raised and RETURN skips the UPDATE, so the
// attribute's row stays as it was.
const char* const kSablonaOdlozeneCislo =
    "DECLARE @ExtEd_BrowseID INT\r"
    "SELECT @ExtEd_BrowseID = Cislo + %d\r"
    "FROM TabObecnyPrehled WHERE NazevSys = %s\r"
    "IF @@ROWCOUNT = 0\r"
    "BEGIN\r"
    "RAISERROR(%s, 16, 1)\r"
    "RETURN\r"
    "END\r"
    "UPDATE TabUzivAtr SET\r"
    "ExtEd_BrowseID = @ExtEd_BrowseID\r"
    "WHERE NazevTabulkySys = %s AND NazevAtrSys = %s";

int b(bool v) {
  return v ? 1 : 0;
}

std::string an(bool v) {
  return SqlNStr(v ? "A" : "N");
}

// NULL is returned as a bare keyword, so the templates must not put quotes around the result.
std::string literalNeboNull(const std::string& text) {
  return text.empty() ? "NULL" : SqlNStr(text);
}

//! The column type that hp_ExterniTabulka creates: every numeric kind as NUMERIC(19,6), so that the host's
//! extension columns share one decimal form whatever precision the catalog names.
std::string typSloupce(const TplgExterniAtribut& a) {
  const std::string jmeno = TplgDefTypu[a.Typ].T;
  // The range test relies on the numeric kinds standing together in the enumeration, from
  // taNumeric_4_2 to taNumeric_28_0; a numeric kind placed outside it would miss the common form.
  if (a.Typ >= taNumeric_4_2 && a.Typ <= taNumeric_28_0) return Format("%s(19,6)", {jmeno});
  if (TypMaDelku(a.Typ)) return Format("%s(%d)", {jmeno, static_cast<int>(a.Delka)});
  return jmeno;
}

//! "A" visible and editable, "N" neither, "E" editable only, "V" visible only.
std::string pismenoViditelnosti(const TplgExterniAtribut& a) {
  const bool v = a.Verejny;
  // An unset editability follows visibility, so the default gives only "A" or "N"; "E" and "V"
  // need an explicit setting that differs from the visibility.
  const bool e = a.Editovatelny == vDefault ? v : a.Editovatelny == vTrue;
  if (v && e) return "A";
  if (!v && !e) return "N";
  return e ? "E" : "V";
}

std::string cisloEditoru(const TplgExterniAtribut& a) {
  switch (a.TypExtAtr) {
    case eaMemo:
      return "-1";
    case eaComboBox:
      return "0";
    case eaBrowse:
      // A browse given by name has no number to write yet. NULL holds the place until the
      // statement from PridejOdlozenaCislaPrehledu sets it in step 10.
      return a.ExtEd_BrowseDPSN.empty() ? std::to_string(a.ExtEd_BrowseID) : "NULL";
    case eaDateTime:
      return "-2";
    case eaTime:
      return "-3";
    case eaFile:
      return "-4";
    case eaDirectory:
      return "-5";
    case eaCalcEdit:
      return "-6";
    default:
      return "NULL";
  }
}

std::string prikazExterniAtribut(const TKontextInstalace& k, const TPluginKonfigBase& c,
                                 const TplgExterniAtribut& a) {
  const auto& h = k.K.Hlasky;
  // A user-defined attribute gets @Externi = 0, which skips hp_ExterniTabulka. Its ExtEd_Atr text
  // is stored as the definition (DefiniceAtr) instead of as the editor's attribute, and the editor
  // number and condition become NULL.
  const bool uziv = a.TypExtAtr == eaUserDef;
  // The column type passed to the procedure and the TypAtr value differ on purpose of use: the
  // first comes from typSloupce with its size, the second is the bare type name. An order below 1
  // is raised to 1, and an empty Bublina gives NULL even when a message index is set.
  return Format(
      kSablonaExterniAtribut,
      {uziv ? 0 : 1,
       AutorRegistrace(c),
       SqlNStr(a.JmenoTabulky),
       SqlNStr(a.JmenoSys),
       SqlNStr(typSloupce(a)),
       SqlNStr(TextRegistrace(h, a.JmenoVerejne, a.JmenoVerejneTxt)),
       SqlNStr(TextRegistrace(h, a.JmenoVerejneZkr, a.JmenoVerejneZkrTxt)),
       SqlNStr(TplgDefTypu[a.Typ].T),
       SqlNStr(a.MaskaDisplay),
       SqlNStr(pismenoViditelnosti(a)),
       static_cast<int>(a.SirkaSloupce),
       an(a.Sumovat),
       literalNeboNull(a.Poznamka),
       uziv ? SqlNStr(a.ExtEd_Atr) : std::string("NULL"),
       uziv ? std::string("NULL") : cisloEditoru(a),
       SqlNStr(uziv ? std::string() : a.ExtEd_Atr),
       uziv ? 0 : b(a.ExtEd_PrimaEditace),
       SqlNStr(TextRegistrace(h, a.ExtEd_Zalozka, a.ExtEd_ZalozkaTxt)),
       a.ExtEd_Poradi < 1 ? 1 : static_cast<int>(a.ExtEd_Poradi),
       SqlNStr(SkupinaRegistrace(c)),
       uziv ? std::string("NULL") : literalNeboNull(a.ExtEd_Podminka),
       b(a.ProcentniPruh),
       b(a.Barva),
       SqlNStr(TextRegistrace(h, a.Konverze, a.KonverzeTxt)),
       an(a.Tisknout),
       a.Bublina.empty() ? std::string("NULL") : SqlNStr(TextRegistrace(h, a.Bublina, a.BublinaTxt)),
       b(a.StavAtr),
       b(a.Kopirovat)});
}

//! Shows the list and runs it; the notes of what could not be registered go to the journal afterwards.
bool proverASpust(TKontextInstalace& k, IRevizeSkriptu& revize, const TSeznamRegistraci& s) {
  TRevize davka = s.Revize(Hlaska(38));
  // On false the notes stay in the context unwritten. After a run they are cleared, so the next
  // registration step on the same context does not write them again.
  if (!ProverASpust(k.H, revize, davka)) return false;
  for (const std::string& p : k.PoznamkyRegistrace) ZapisDoZurnalu(k.H, 0, 77, p);
  k.PoznamkyRegistrace.clear();
  return true;
}

}  // namespace

// ---- the lists ----

void TSeznamRegistraci::Skupina(const std::string& titulek) {
  FSkript.push_back(Format("/* %s */", {titulek}));
  FStrom.push_back(Format("*** %s ***$INFO$", {titulek}));
  FSkupiny.push_back(TZmenySkupiny{FStrom.back(), {}});
}

void TSeznamRegistraci::Polozka(const std::string& text, const std::string& znacka, const std::string& prikaz,
                                const std::vector<std::string>& oprava) {
  // A statement-ending error must not leave half a registration (a command row without its GUID, author or
  // date): the statement runs as a unit, in its own scope so that its RETURN and its own transaction stay
  // inside.
  std::vector<std::string> jednotka = oprava;
  jednotka.push_back(SkriptVlastniDavka(prikaz));
  FSkript.push_back(
      Format("/* %s */\r"
             "%s",
             {text, SkriptJakoCelek(jednotka)}));
  FStrom.push_back(Format("%s%s", {text, znacka}));
  if (FSkupiny.empty()) FSkupiny.push_back(TZmenySkupiny{FStrom.back(), {}});
  FSkupiny.back().Zmeny.push_back(TZmena{FStrom.back(), {FSkript.back()}});
}

TRevize TSeznamRegistraci::Revize(const std::string& text) const {
  TRevize r;
  r.Text = text;
  r.Skupiny = FSkupiny;
  r.Skript = FSkript;
  r.Registrace = true;
  return r;
}

// ---- shared values ----

std::vector<std::string> OpravaNeuplnychPrikazu(const TPluginKonfigBase& c) {
  const std::string skupina = SqlNStr(SkupinaRegistrace(c));
  return {
      Format("DELETE FROM TabExtKom WHERE Typ=3 AND GUID IS NULL AND Skupina=%s", {skupina}),
      Format(
          "UPDATE TabExtKom SET Autor=ISNULL(Autor,%s), DatPorizeni=ISNULL(DatPorizeni,GETDATE()) WHERE Typ=3 AND Skupina=%s AND (Autor IS NULL OR DatPorizeni IS NULL)",
          {AutorRegistrace(c), skupina})};
}

std::string AutorRegistrace(const TPluginKonfigBase& c) {
  // The result is an SQL expression that the server evaluates, not a finished literal; templates
  // insert it without quotes.
  return Format("%s+%s+SUSER_SNAME()+%s", {SqlNStr(c.FPluginSystemoveJmeno), SqlNStr(" ("), SqlNStr(")")});
}

std::string SkupinaRegistrace(const TPluginKonfigBase& c) {
  return std::string(com::utf8Prefix(c.GetPluginVerejneJmeno(), 30));
}

std::string TextRegistrace(std::span<const TplgHlaska> hlasky, const std::string& text, TplgTxt txt) {
  // Index 0 stands for no message, and an index past the list or a message without a GUID also
  // falls back to the text. "{AB-1}" is returned as "AB-1"; a GUID lacking either brace is not
  // used.
  if (txt != 0 && txt < hlasky.size() && hlasky[txt].GUID) {
    const std::string guid = hlasky[txt].GUID;
    if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  }
  return text;
}

// ---- step 2 ----

void PridejExterniAtributy(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s) {
  // Cleared before the early return, so that step 10 never works with names left from an earlier
  // pass.
  k.FDPSN_ExtAttrs.clear();
  if (!k.K.DefiniceExtAtributu(1)) return;
  s.Skupina(Hlaska(92));
  // Definitions are numbered from 1 and the first null ends the list.
  for (int i = 1; const TplgExterniAtribut* a = k.K.DefiniceExtAtributu(i); ++i) {
    if (!PlatiLegislativa(a->Legislativa, k.Legislativa)) continue;
    s.Polozka(Format(Hlaska(93), {a->JmenoTabulky, a->JmenoSys}), "$EXATR$", prikazExterniAtribut(k, c, *a));
    // This condition must match the NULL case in cisloEditoru: an attribute written with NULL
    // there but not remembered here would never get its number.
    if (a->TypExtAtr == eaBrowse && !a->ExtEd_BrowseDPSN.empty())
      k.FDPSN_ExtAttrs.push_back(TplgDPSNExtAttr{a->JmenoTabulky, a->JmenoSys, a->ExtEd_BrowseDPSN});
  }
}

bool KrokExterniAtributy(TKontextInstalace& k, IRevizeSkriptu& revize, const TPluginKonfigBase& c) {
  TSeznamRegistraci s;
  PridejExterniAtributy(k, c, s);
  // The list is empty only when the catalog has no external attributes, because the group heading
  // is added before the legislation filter. There is then nothing to review and the step counts as
  // done.
  if (s.Prazdny()) return true;
  return proverASpust(k, revize, s);
}

// ---- step 10 ----

void PridejOdlozenaCislaPrehledu(TKontextInstalace& k, TSeznamRegistraci& s) {
  // Depends on PridejExterniAtributy having run on the same context, since the list lives in k.
  if (k.FDPSN_ExtAttrs.empty()) return;
  s.Skupina(Hlaska(135));
  for (const TplgDPSNExtAttr& t : k.FDPSN_ExtAttrs)
    s.Polozka(t.DPSN + " - " + t.Atribut, "$VIEW$",
              Format(kSablonaOdlozeneCislo, {100000, SqlNStr(t.DPSN), SqlNStr(Format(Hlaska(122), {t.DPSN})),
                                             SqlNStr(t.Tabulka), SqlNStr(t.Atribut)}));
}

TSeznamRegistraci SeznamRegistraci(TKontextInstalace& k, const TPluginKonfigBase& c) {
  TSeznamRegistraci s;
  // The order of these calls is the order of the script. Browses come before the deferred numbers,
  // which look a browse up by name and raise an error when it is not found.
  PridejPrehledy(k, c, s);
  PridejOdlozenaCislaPrehledu(k, s);
  PridejExterniAkce(k, c, s);
  PridejVazby(k, c, s);
  PridejPoradiSoudku(k, s);
  PridejHlaskySkupinuAVlastniSkript(k, c, s);
  return s;
}

bool KrokRegistrace(TKontextInstalace& k, IRevizeSkriptu& revize, const TPluginKonfigBase& c) {
  // Unlike step 2, this list goes to the review even when it is empty.
  return proverASpust(k, revize, SeznamRegistraci(k, c));
}
