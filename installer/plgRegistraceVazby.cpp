// The registrations that follow the browses in step 10: relations, the order of the plug-in's folders, the
// message texts that translatable captions refer to, the tool group and the configuration's own script.
#include <map>

#include "com/WideString.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgJazyky.h"
#include "plgRegistrace.h"
#include "plgSqlLiteraly.h"

namespace {

// The relation is recognised by its GUID, so a repeated installation updates the row instead of
// adding another. The INSERT takes the same arguments again: %2:s goes back to the description and
// the placeholders after it continue from argument 3, so both column lists must keep the same
// order.
const char* const kSablonaVazba =
    "DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)\r"
    "SET @GUIDVazby = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))\r"
    "SET @DatPorizeni = GETDATE()\r"
    "SET @Autor = %s\r"
    "IF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)\r"
    "UPDATE TabObecnaVazba SET\r"
    "Systemovy=1,\r"
    "Popis = %s,\r"
    "Skupina = %s,\r"
    "TabL = %s,\r"
    "NazevLP = %s,\r"
    "NazevLPSys = %s,\r"
    "TypLP = %d,\r"
    "TabP = %s,\r"
    "NazevPL = %s,\r"
    "NazevPLSys = %s,\r"
    "TypPL = %d,\r"
    "Podminka = %s,\r"
    "DatZmeny = @DatPorizeni,\r"
    "Zmenil = @Autor\r"
    "WHERE GUIDVazby = @GUIDVazby\r"
    "ELSE\r"
    "INSERT TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,\r"
    "TabL, NazevLP, NazevLPSys, TypLP, TabP, NazevPL, NazevPLSys, TypPL,\r"
    "Podminka, DatPorizeni, Autor)\r"
    "VALUES(@GUIDVazby,1,%2:s,%s,%s,%s,%s,%d,%s,%s,%s,%d,%s,@DatPorizeni,@Autor)";

// The first placeholder takes the text built so far, so that each folder's statements are appended
// to those before it. %2:s repeats the folder name without passing it again.
const char* const kSablonaPoradiSoudku =
    "%s\r"
    "SET @Poradi = %d + @Offset\r"
    "IF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = %s)\r"
    "UPDATE TabSoudkyPoradi SET\r"
    "Poradi = @Poradi\r"
    "WHERE Soudek = %2:s\r"
    "ELSE\r"
    "INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(%2:s,@Poradi)";

// @Offset is worked out once, before the updates change the positions it is read from. If the
// lowest position of the listed folders is 7, the offset is 6 and they are numbered from 7 again;
// if none is stored yet and the highest position is 20, they follow from 21. The closing DELETE
// drops folders without a TabSoudky row, so the folder entries must have been written before.
const char* const kSablonaPoradiSoudkuCelek =
    "DECLARE @Offset INT, @Poradi INT\r"
    "IF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)\r"
    "SET @Offset = 0\r"
    "ELSE\r"
    "BEGIN\r"
    "SELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek IN(%s)\r"
    "IF @Offset > 0\r"
    "SET @Offset = @Offset - 1\r"
    "ELSE\r"
    "SELECT @Offset = MAX(Poradi) FROM TabSoudkyPoradi\r"
    "END\r"
    "%s\r"
    "DELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)";

const char* const kSablonaRadekHlasky =
    "%s\r"
    "UNION SELECT \r"
    "CAST(CAST(%s AS uniqueidentifier) AS BINARY(16)) AS GUID\r"
    ", %d AS Jazyk\r"
    ", %s AS Hlaska\r"
    ", %s AS Skupina ";

constexpr std::size_t kRadkuVDavce = 30;

// The 6 and 7 depend on how kSablonaRadekHlasky begins and ends; a change to that template has to
// be matched here.
std::string prikazHlasek(const std::string& radky) {
  // The rows lose the leading carriage return and "UNION" and the blank after the last one.
  const std::string r = radky.size() > 7 ? radky.substr(6, radky.size() - 7) : std::string();
  // MERGE refuses to update one target row twice, so a pair of GUID and language may not come with
  // two different texts. T-SQL also requires the semicolon at its end.
  return "WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( \r" + r + ") \r" +
         " MERGE INTO TabExtHlasky AS TRG\r" + " USING IMP AS SRC\r" +
         " ON TRG.guid = SRC.GUID and TRG.Jazyk = SRC.Jazyk\r" + " WHEN MATCHED \r" +
         "\tTHEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina\r" + " WHEN NOT MATCHED \r" +
         "\tTHEN INSERT (GUID, Jazyk, Hlaska, Skupina)\r" +
         "\tVALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, SRC.Skupina );\r";
}

// Braces come off only as a pair; any other text is returned as it is.
std::string bezZavorek(const std::string& guid) {
  if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  return guid;
}

}  // namespace

void PridejVazby(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s) {
  if (!k.K.DefiniceVazby(1)) return;
  s.Skupina(Hlaska(91));
  const std::string autor = AutorRegistrace(c);
  const std::string skupina = SqlNStr(SkupinaRegistrace(c));
  for (int i = 1; const TplgVztahDef* v = k.K.DefiniceVazby(i); ++i) {
    if (!PlatiLegislativa(v->Legislativa, k.Legislativa)) continue;
    const std::string text = Format("%s x %s", {v->TabLStr, v->TabPStr});
    // Captions are limited by utf8Prefix to 100 before they are resolved and quoted; the system
    // names below go in whole.
    const auto nazev = [&](const std::string& n, TplgTxt txt) {
      return SqlNStr(TextRegistrace(k.K.Hlasky, std::string(com::utf8Prefix(n, 100)), txt));
    };
    s.Polozka(text, "$VZTAH$",
              Format(kSablonaVazba,
                     {SqlNStr(v->GUIDVazby), autor, SqlNStr(text), skupina, SqlNStr(v->TabLStr),
                      nazev(v->NazevLP, v->NazevLPTxt), SqlNStr(v->NazevLPSys), static_cast<int>(v->TypLP),
                      SqlNStr(v->TabPStr), nazev(v->NazevPL, v->NazevPLTxt), SqlNStr(v->NazevPLSys),
                      static_cast<int>(v->TypPL), SqlNStr(v->Join)}));
  }
}

// A folder's place in the catalog, counted from 1, is its relative order; the script adds the
// offset.
void PridejPoradiSoudku(TKontextInstalace& k, TSeznamRegistraci& s) {
  s.Skupina(Hlaska(94));
  std::string seznam, text;
  for (std::size_t n = 1; n < k.K.Soudky.size(); ++n) {
    const std::string jmeno = SqlNStr(k.K.Soudky[n].Jmeno);
    if (!seznam.empty()) seznam += ",";
    seznam += jmeno;
    text = Format(kSablonaPoradiSoudku, {text, static_cast<int>(n), jmeno});
  }
  // An empty list would give IN(), which is a syntax error in SQL.
  if (seznam.empty()) return;
  s.Polozka(Hlaska(95), "$SOUDEK$", Format(kSablonaPoradiSoudkuCelek, {seznam, text}));
}

// This order is also the order of one message's rows in RadkyHlasek.
const std::vector<int>& JazykyHlasek() {
  static const std::vector<int> jazyky = {0,    1,    4,    6,    7,    8,    9,    10,   11,   12,
                                          1033, 1031, 1036, 1030, 3082, 1040, 1043, 2068, 2070, 1035,
                                          1053, 1038, 1045, 1048, 1050, 1051, 1060, 1032, 1026, 1049,
                                          1055, 1061, 1062, 1063, 1041, 1042, 1028, 2052};
  return jazyky;
}

// Gives one row per message with a GUID and per language that could be selected: two messages in
// three languages make six rows. Reading the texts switches the shared language state, so the pair
// in use is remembered first and restored both after success and before an exception is passed on.
std::vector<TRadekHlasky> RadkyHlasek(TKontextInstalace& k, const TPluginKonfigBase& c) {
  const std::span<const TplgHlaska> tabulka = k.K.Hlasky;
  std::vector<TplgTxt> sGUID;
  for (std::size_t i = 0; i < tabulka.size(); ++i)
    if (tabulka[i].GUID && *tabulka[i].GUID) sGUID.push_back(static_cast<TplgTxt>(i));
  if (sGUID.empty()) return {};

  TplgJazyky& jazyky = k.K.JazykoveObjekty ? *k.K.JazykoveObjekty : Jazyky();
  const std::optional<TplgParJazyku> uzivatele = jazyky.PosledniPar();
  // Texts per language first, so that each language is selected once; the rows then go message by message.
  std::vector<std::pair<int, std::map<TplgTxt, std::string>>> texty;
  try {
    for (int jazyk : JazykyHlasek()) {
      // A language that cannot be selected is skipped and gets no rows.
      if (!jazyky.NastavJazyk(k.H, jazyk, -1)) continue;
      std::map<TplgTxt, std::string> t;
      // Each language's map receives the same keys, so the at() below finds its text.
      for (TplgTxt i : sGUID) t[i] = jazyky.Hlaska(i);
      texty.emplace_back(jazyk, std::move(t));
    }
  } catch (...) {
    jazyky.Obnov(k.H, uzivatele);
    throw;
  }
  jazyky.Obnov(k.H, uzivatele);

  const std::string verejne = SkupinaRegistrace(c);
  std::vector<TRadekHlasky> radky;
  for (TplgTxt i : sGUID)
    for (const auto& [jazyk, t] : texty)
      radky.push_back(TRadekHlasky{bezZavorek(tabulka[i].GUID), jazyk, t.at(i),
                                   tabulka[i].W > 5049999 ? verejne : std::string("Orbeno Core")});
  return radky;
}

// Splits the rows into commands of at most 30: 65 rows give 30, 30 and 5, while 60 give two
// commands and no remainder. The order of the rows is kept.
std::vector<std::string> PrikazyHlasek(const std::vector<TRadekHlasky>& radky) {
  std::vector<std::string> prikazy;
  std::string text;
  std::size_t vDavce = 0;
  for (const TRadekHlasky& r : radky) {
    text =
        Format(kSablonaRadekHlasky, {text, SqlNStr(r.GUID), r.Jazyk, SqlNStr(r.Hlaska), SqlNStr(r.Skupina)});
    if (++vDavce == kRadkuVDavce) {
      prikazy.push_back(prikazHlasek(text));
      text.clear();
      vDavce = 0;
    }
  }
  if (vDavce > 0) prikazy.push_back(prikazHlasek(text));
  return prikazy;
}

void PridejHlaskySkupinuAVlastniSkript(TKontextInstalace& k, const TPluginKonfigBase& c,
                                       TSeznamRegistraci& s) {
  const std::vector<std::string> hlasky = PrikazyHlasek(RadkyHlasek(k, c));
  if (!hlasky.empty()) s.Skupina(Hlaska(117));
  for (const std::string& p : hlasky) s.Polozka(Hlaska(118), "$HLASKY$", p);

  s.Skupina(Hlaska(136));
  s.Polozka(Hlaska(137), "$HLASKY$",
            Format("IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = %s)\r"
                   "INSERT TabSkupinaExt(Skupina)VALUES(%0:s)",
                   {SqlNStr(SkupinaRegistrace(c))}));

  const std::string vlastni = c.VlastniInstalacniSkript();
  if (vlastni.empty()) return;
  s.Skupina(Hlaska(138));
  s.Polozka(Hlaska(138), "$VLASTNI$", vlastni);
}
