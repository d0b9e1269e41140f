#include "plgCteniObjektu.h"

#include "plgFormat.h"
#include "plgFunkce.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"
#include "plgTable.h"
#include "plgText.h"
#include "plgUProc.h"

namespace {

// Object texts of procedures and functions: two halves of each stored row, guarded by "|".
const char* const kSqlUlozeneProcedury =
    "SELECT c.id,\r"
    "SUBSTRING(text,    1, 2000) + N'|',\r"
    "SUBSTRING(text, 2001, 2000) + N'|'\r"
    "FROM sysobjects\r"
    "JOIN syscomments c ON sysobjects.id=c.id\r"
    "WHERE sysobjects.name IN(%s) AND sysobjects.xtype='P'\r"
    "ORDER BY c.id,c.colid";
const char* const kSqlUzivatelskeFunkce =
    "SELECT c.id,\r"
    "SUBSTRING(text,    1, 2000) + N'|',\r"
    "SUBSTRING(text, 2001, 2000) + N'|'\r"
    "FROM sysobjects\r"
    "JOIN syscomments c ON sysobjects.id=c.id\r"
    "WHERE sysobjects.name IN(%s) AND sysobjects.xtype IN('FN','IF','TF')\r"
    "ORDER BY c.id, c.colid";

// The listed objects on which PUBLIC holds the right that "GRANT ALL" gives: EXECUTE (action 224) on a
// procedure or a scalar function, SELECT (193) on a table-valued function; granted (205) or granted with the
// grant option (204). A DENY (206) or no row at all is no grant.
const char* const kSqlPravaProcedur =
    "SELECT sysobjects.name\r"
    "FROM sysprotects\r"
    "JOIN sysobjects ON sysprotects.id=sysobjects.id\r"
    "WHERE sysobjects.name IN(%s) AND sysobjects.xtype='P'\r"
    "AND sysprotects.uid=0 AND sysprotects.action IN(193,224) AND sysprotects.protecttype IN(204,205)";
const char* const kSqlPravaFunkci =
    "SELECT sysobjects.name\r"
    "FROM sysprotects\r"
    "JOIN sysobjects ON sysprotects.id=sysobjects.id\r"
    "WHERE sysobjects.name IN(%s) AND sysobjects.xtype IN('FN','IF','TF')\r"
    "AND sysprotects.uid=0 AND sysprotects.action IN(193,224) AND sysprotects.protecttype IN(204,205)";

// Triggers of the listed tables whose names do (LIKE) or do not (NOT LIKE) follow the "et_" + table pattern.
std::string sqlTriggery(const std::string& operatorLike) {
  return "SELECT syscomments.id,\r"
         "OBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\r"
         "SUBSTRING(text,    1, 2000) + N'|',\r"
         "SUBSTRING(text, 2001, 2000) + N'|'\r"
         "FROM sysobjects, syscomments, sysobjects o2\r"
         "WHERE sysobjects.xtype='TR'\r"
         "AND sysobjects.id=syscomments.id\r"
         "AND o2.id=sysobjects.parent_obj\r"
         "AND o2.name IN(%s)\r"
         "AND sysobjects.name " +
         operatorLike +
         " %s+o2.name+%s\r"
         "ORDER BY syscomments.id,syscomments.colid";
}

bool jeMezera(char c) {
  return c == ' ' || c == '\t';
}

// The name without its square brackets: a bracketed part loses its delimiters and its doubled "]]" stands for
// one "]", as the server reads it.
std::string bezZavorek(const std::string& s) {
  std::string out;
  bool uvnitr = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (!uvnitr) {
      if (c == '[')
        uvnitr = true;
      else if (c != ']')
        out += c;
    } else if (c == ']' && i + 1 < s.size() && s[i + 1] == ']') {
      out += ']';
      ++i;
    } else if (c == ']') {
      uvnitr = false;
    } else {
      out += c;
    }
  }
  return out;
}

// The lines joined with one blank each and a blank in front, tabs as blanks: position p of this text is
// position p - 1 of the lines joined with one-character line breaks.
std::string jednaRadka(const std::vector<std::string>& radky) {
  // The blank before each line also lets a keyword at the start of a line be found with a blank in
  // front, as " ON " needs. Tabs are replaced one for one, so positions hold.
  std::string s;
  for (const std::string& r : radky) s += " " + r;
  for (char& c : s)
    if (c == '\t') c = ' ';
  return s;
}

// The word after the first `klic`: from the first blank after it, blanks skipped; the position of the word.
std::size_t zacatekSlova(const std::string& velka, const std::string& klic) {
  // The search for the blank skips the rest of a longer word, so "PROC" also serves "PROCEDURE":
  // in " CREATE PROCEDURE X" it is found at 8, the blank at 17 and the name at 18. The result is
  // used on the text before `Velka` too, which relies on upper-casing that keeps the length.
  std::size_t p = velka.find(klic);
  if (p == std::string::npos) return p;
  p = velka.find(' ', p);
  if (p == std::string::npos) return p;
  while (p < velka.size() && velka[p] == ' ') ++p;
  return p < velka.size() ? p : std::string::npos;
}

// The text from `od` up to `konec`; inside square brackets `konec` belongs to the name, so a bracketed name
// with blanks or brackets of its own is read whole.
std::string slovo(const std::string& s, std::size_t od, char konec) {
  bool uvnitr = false;
  std::size_t e = od;
  for (; e < s.size(); ++e) {
    const char c = s[e];
    if (uvnitr) {
      if (c == ']' && e + 1 < s.size() && s[e + 1] == ']')
        ++e;
      else if (c == ']')
        uvnitr = false;
    } else if (c == '[') {
      uvnitr = true;
    } else if (c == konec) {
      break;
    }
  }
  return s.substr(od, e - od);
}

TJmenoObjektu jmenoSVlastnikem(std::size_t od, const std::string& surove) {
  TJmenoObjektu j;
  std::string jmeno = bezZavorek(Orizni(surove));
  if (jmeno.empty()) return j;
  // A name without an owner gets "dbo." both in its key and in the text; another owner stays and is
  // rejected by the owner rule of the name check.
  j.Klic = NormalizovaneJmenoObjektu(jmeno);
  // Minus one for the blank that `jednaRadka` puts in front: a name at 18 there is at 17 in the
  // lines. An opening bracket belongs to the name, so "[X]" turns into "dbo.[X]".
  if (jmeno.find('.') == std::string::npos) j.Pozice = od - 1;
  return j;
}

bool vAktualniDatabazi(const TKontextInstalace& k) {
  return StejneBezVelikosti(k.FTestDB, k.FAktDB);
}

bool patriDoTestovane(const std::string& databaze, const TKontextInstalace& k) {
  return StejneBezVelikosti(DatabazeDefinice(databaze, k), k.FTestDB);
}

// Common path for procedures and functions; the accessor, the name parser and the name check come
// in as pointers. Catalog numbers start at 1 and the first null ends the list, so a gap would hide
// the definitions behind it.
template <class TDef>
std::vector<TObjektVDB> zdrojProgramovatelnych(const TKontextInstalace& k,
                                               const TDef* (TplgKatalog::*definice)(int) const,
                                               TJmenoObjektu (*jmeno)(const std::vector<std::string>&),
                                               void (*kontrolaJmena)(const std::string&,
                                                                     const std::string&)) {
  std::vector<TObjektVDB> zdroj;
  for (int i = 1; const TDef* d = (k.K.*definice)(i); ++i) {
    if (!PlatiLegislativa(d->Legislativa, k.Legislativa) || !patriDoTestovane(d->Databaze, k)) continue;
    TObjektVDB o;
    o.Radky = RozdelNaRadky(d->Text);
    TJmenoObjektu j = jmeno(o.Radky);
    kontrolaJmena(j.Klic, k.K.IdentifikatorPluginu);
    // The key already has its owner here; the text catches up, and both then name the same object.
    if (j.Pozice != std::string::npos) VlozVlastnika(o.Radky, j.Pozice);
    o.Klic = j.Klic;
    o.PoziceJmena = j.Pozice;
    zdroj.push_back(std::move(o));
  }
  return zdroj;
}

TObjektVDB trigger(const std::string& text) {
  TObjektVDB o;
  o.Radky = RozdelNaRadky(text);
  o.Klic = KlicTriggeru(o.Radky);
  return o;
}

// External triggers of the catalog that apply to the legislation.
std::vector<const TplgExterniTrigger*> externiTriggery(const TKontextInstalace& k) {
  std::vector<const TplgExterniTrigger*> v;
  for (int i = 1; const TplgExterniTrigger* t = k.K.DefiniceExtTriggeru(i); ++i)
    if (PlatiLegislativa(t->Legislativa, k.Legislativa)) v.push_back(t);
  return v;
}

// One object as read: its rows joined, from "CREATE" on, and the disabled flag of its first row.
struct TPrectenyText {
  std::string Text;
  int Vypnuto = 0;
};

// Rows arrive ordered by object id; a change of id starts the next object.
std::vector<TPrectenyText> ctiTexty(const TOrbeno& H, const std::string& sql, bool sVypnutim) {
  std::vector<TPrectenyText> texty;
  const int prvniPulka = sVypnutim ? 2 : 1;
  TObQuery q = H.OtevriSQL(sql);
  bool prvni = true;
  std::int64_t posledniId = 0;
  while (!q.Konec()) {
    const std::int64_t id = q.Hodnota(0).toInt64();
    // `prvni` is needed because the starting id of 0 is no proof that an object has begun; without
    // it an id of 0 would reach `back()` of an empty vector.
    if (prvni || id != posledniId) {
      TPrectenyText t;
      if (sVypnutim) {
        const Variant v = q.Hodnota(1);
        t.Vypnuto = v.isNullOrEmpty() ? 0 : static_cast<int>(v.toInt64());
      }
      texty.push_back(std::move(t));
      posledniId = id;
      prvni = false;
    }
    texty.back().Text += SpojPulky(q.Hodnota(prvniPulka), q.Hodnota(prvniPulka + 1));
    q.Dalsi();
    ZpracujUdalosti();
  }
  // Cut after joining, because "CREATE" may lie in a later row or across two rows; what stood
  // before it, such as a leading comment, is dropped.
  for (TPrectenyText& t : texty) t.Text = OdCreate(t.Text);
  return texty;
}

// The name of a key without its owner, as sysobjects.name holds it.
std::string bezVlastnika(const std::string& klic) {
  const std::size_t tecka = klic.find('.');
  return tecka == std::string::npos ? klic : klic.substr(tecka + 1);
}

// Sets the rights flag of the objects read: whether PUBLIC holds the grant.
void ctiPrava(const TKontextInstalace& k, std::vector<TObjektVDB>& databaze, const char* sql) {
  // An empty list would make `IN()`, which is a syntax error.
  if (databaze.empty()) return;
  std::string jmena;
  for (const TObjektVDB& o : databaze) {
    if (!jmena.empty()) jmena += ",";
    jmena += SqlNStr(bezVlastnika(o.Klic));
  }
  std::vector<std::string> sPravem;
  TObQuery q = k.H.OtevriSQL(Format(sql, {jmena}));
  while (!q.Konec()) {
    sPravem.push_back(q.Hodnota(0).toUtf8());
    q.Dalsi();
  }
  // Names are compared without regard to case, since the keys are upper case and the query returns
  // names as stored. An object missing from the answer ends with false.
  for (TObjektVDB& o : databaze) {
    o.PravaPublic = false;
    for (const std::string& j : sPravem)
      o.PravaPublic = o.PravaPublic || StejneBezVelikosti(j, bezVlastnika(o.Klic));
  }
}

std::vector<TObjektVDB> ctiProgramovatelne(const TKontextInstalace& k, const std::vector<TObjektVDB>& zdroj,
                                           const char* sql, const char* sqlPrava,
                                           TJmenoObjektu (*jmeno)(const std::vector<std::string>&)) {
  std::vector<TObjektVDB> databaze;
  if (zdroj.empty()) return databaze;
  std::string jmena;
  for (const TObjektVDB& o : zdroj) {
    if (!jmena.empty()) jmena += ",";
    // The first four characters are the "DBO." of the source key: "DBO.AB" asks for "AB". This
    // counts on the name check having let no other owner through.
    jmena += SqlNStr(o.Klic.size() > 4 ? o.Klic.substr(4) : std::string());
  }
  for (TPrectenyText& t : ctiTexty(k.H, Format(sql, {jmena}), false)) {
    TObjektVDB o;
    o.Radky = RozdelNaRadky(t.Text);
    o.Klic = jmeno(o.Radky).Klic;
    // A text that names no object (an encrypted one reads empty) cannot be compared.
    if (!o.Klic.empty()) databaze.push_back(std::move(o));
  }
  ctiPrava(k, databaze, sqlPrava);
  return databaze;
}

}  // namespace

// Empty lines inside the text are kept, but a final line break adds none: "A\r\rB\n" gives "A", ""
// and "B".
std::vector<std::string> RozdelNaRadky(const std::string& text) {
  std::vector<std::string> radky;
  std::string r;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      radky.push_back(std::move(r));
      r.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      r += c;
    }
  }
  if (!r.empty()) radky.push_back(std::move(r));
  return radky;
}

std::string SpojRadky(const std::vector<std::string>& radky) {
  std::string s;
  for (std::size_t i = 0; i < radky.size(); ++i) {
    if (i) s += "\r\n";
    s += radky[i];
  }
  return s;
}

std::string OdCreate(const std::string& text) {
  const std::size_t p = text.find("CREATE");
  return p == std::string::npos ? text : text.substr(p);
}

bool TextyShodne(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  auto normalni = [](const std::vector<std::string>& r) {
    std::string s = SpojRadky(r);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || jeMezera(s.back()))) s.pop_back();
    return s;
  };
  return normalni(a) == normalni(b);
}

TJmenoObjektu JmenoUlozeneProcedury(const std::vector<std::string>& radky) {
  const std::string s = jednaRadka(radky);
  const std::size_t od = zacatekSlova(Velka(s), "PROC");
  if (od == std::string::npos) return {};
  return jmenoSVlastnikem(od, slovo(s, od, ' '));
}

TJmenoObjektu JmenoUzivatelskeFunkce(const std::vector<std::string>& radky) {
  const std::string s = jednaRadka(radky);
  const std::size_t od = zacatekSlova(Velka(s), "FUNCTION");
  if (od == std::string::npos) return {};
  return jmenoSVlastnikem(od, slovo(s, od, '('));
}

std::string JmenoTriggeru(const std::vector<std::string>& radky) {
  const std::string s = jednaRadka(radky);
  const std::size_t od = zacatekSlova(Velka(s), "TRIGGER");
  if (od == std::string::npos) return {};
  std::string jmeno = bezZavorek(slovo(s, od, ' '));
  // Runs after the brackets are gone, so "[dbo].[T]" loses its owner as "dbo.T" does; another
  // owner stays in the name.
  if (StejneBezVelikosti(jmeno.substr(0, 4), "DBO.")) jmeno.erase(0, 4);
  return jmeno;
}

std::string TabulkaTriggeru(const std::vector<std::string>& radky) {
  const std::string s = jednaRadka(radky);
  // The " ON " after the trigger's name: a bracketed name may hold one of its own.
  std::size_t zacatek = zacatekSlova(Velka(s), "TRIGGER");
  zacatek = zacatek == std::string::npos ? 0 : zacatek + slovo(s, zacatek, ' ').size();
  std::size_t od = Velka(s).find(" ON ", zacatek);
  if (od == std::string::npos) return {};
  od += 4;
  while (od < s.size() && s[od] == ' ') ++od;
  return bezZavorek(slovo(s, od, ' '));
}

std::string KlicTriggeru(const std::vector<std::string>& radky) {
  const std::string jmeno = JmenoTriggeru(radky);
  if (jmeno.empty()) return {};
  // No separator: table "Tab" and trigger "T" give "TABT". An owner written before the table goes
  // into the key, so it must be written alike on both sides.
  return Velka(TabulkaTriggeru(radky) + jmeno);
}

void VlozVlastnika(std::vector<std::string>& radky, std::size_t pozice) {
  for (std::string& r : radky) {
    // A position at the line's end still belongs to that line; beyond it, the line and its
    // one-character break are taken off. Position 12 in "CREATE PROC", "X AS" passes 11
    // characters, becomes 0 and gives "dbo.X AS". A position past the last line changes nothing.
    if (pozice <= r.size()) {
      r.insert(pozice, "dbo.");
      return;
    }
    pozice -= r.size() + 1;
  }
}

std::vector<TObjektVDB> ZdrojUlozenychProcedur(const TKontextInstalace& k) {
  return zdrojProgramovatelnych(k, &TplgKatalog::DefiniceUlozeneProcedury, &JmenoUlozeneProcedury,
                                &KontrolaJmenaUlozeneProcedury);
}

std::vector<TObjektVDB> ZdrojUzivatelskychFunkci(const TKontextInstalace& k) {
  return zdrojProgramovatelnych(k, &TplgKatalog::DefiniceUzivatelskeFunkce, &JmenoUzivatelskeFunkce,
                                &KontrolaJmenaUzivatelskeFunkce);
}

std::vector<TObjektVDB> ZdrojTriggeru(const TKontextInstalace& k) {
  std::vector<TObjektVDB> zdroj;
  for (std::size_t t = 1; t < k.K.Tabulky.size(); ++t) {
    const TplgTabulkaDef* d = k.K.DefiniceTabulky(static_cast<TplgTabulka>(t));
    if (!TabulkaSeInstaluje(d, k) || Orizni(d->DefiniceTriggeru).empty()) continue;
    TObjektVDB o = trigger(d->DefiniceTriggeru);
    KontrolaJmenaTriggeruTabulky(JmenoTriggeru(o.Radky));
    zdroj.push_back(std::move(o));
  }
  if (vAktualniDatabazi(k))
    for (const TplgExterniTrigger* t : externiTriggery(k)) zdroj.push_back(trigger(t->TriggerSkript));
  return zdroj;
}

std::vector<TObjektVDB> CtiUlozeneProcedury(const TKontextInstalace& k,
                                            const std::vector<TObjektVDB>& zdroj) {
  return ctiProgramovatelne(k, zdroj, kSqlUlozeneProcedury, kSqlPravaProcedur, &JmenoUlozeneProcedury);
}

std::vector<TObjektVDB> CtiUzivatelskeFunkce(const TKontextInstalace& k,
                                             const std::vector<TObjektVDB>& zdroj) {
  return ctiProgramovatelne(k, zdroj, kSqlUzivatelskeFunkce, kSqlPravaFunkci, &JmenoUzivatelskeFunkce);
}

std::vector<TObjektVDB> CtiTriggery(const TKontextInstalace& k) {
  std::vector<TObjektVDB> databaze;
  // A null `jenJmena` takes each trigger with a key; otherwise its name must be in the list, so
  // that foreign triggers on the same host tables stay out.
  auto pridej = [&](const std::vector<TPrectenyText>& texty, const std::vector<std::string>* jenJmena) {
    for (const TPrectenyText& t : texty) {
      TObjektVDB o = trigger(t.Text);
      if (o.Klic.empty()) continue;
      if (jenJmena) {
        const std::string jmeno = JmenoTriggeru(o.Radky);
        bool znamy = false;
        for (const std::string& j : *jenJmena) znamy = znamy || StejneBezVelikosti(j, jmeno);
        if (!znamy) continue;
      }
      o.Vypnuto = t.Vypnuto;
      databaze.push_back(std::move(o));
    }
  };
  // `FTabWhere` goes straight into `IN(...)`, so an empty one means no query.
  if (!k.FTabWhere.empty())
    pridej(ctiTexty(k.H, Format(sqlTriggery("NOT LIKE"), {k.FTabWhere, SqlNStr("et_"), SqlNStr("%")}), true),
           nullptr);
  if (!vAktualniDatabazi(k)) return databaze;
  const std::vector<const TplgExterniTrigger*> externi = externiTriggery(k);
  if (externi.empty()) return databaze;
  std::vector<std::string> tabulky, jmena;
  std::string in;
  for (const TplgExterniTrigger* t : externi) {
    jmena.push_back(JmenoTriggeru(RozdelNaRadky(t->TriggerSkript)));
    bool uzJe = false;
    for (const std::string& x : tabulky) uzJe = uzJe || StejneBezVelikosti(x, t->JmenoTabulky);
    if (uzJe) continue;
    tabulky.push_back(t->JmenoTabulky);
    if (!in.empty()) in += ",";
    in += SqlNStr(t->JmenoTabulky);
  }
  // An external trigger is found here when its name fits the "et_" pattern with its table; others
  // do not reach the name filter.
  pridej(ctiTexty(k.H, Format(sqlTriggery("LIKE"), {in, SqlNStr("et_"), SqlNStr("%")}), true), &jmena);
  return databaze;
}
